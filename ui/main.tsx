import '@fontsource-variable/archivo';
import '@fontsource-variable/public-sans';
import './shell/styles/index.css';
import { createRoot } from 'react-dom/client';

createRoot(document.getElementById('root')!).render(<p>Pelvar</p>);
