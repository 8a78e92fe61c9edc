import '@fontsource-variable/archivo';
import '@fontsource-variable/public-sans';
import './shell/styles/index.css';
import { createRoot } from 'react-dom/client';
import { App } from './shell/App';
import { ErrorBoundary } from './shell/ErrorBoundary';
import { createStateStore } from './state/stores';

// One store for the life of the page, chosen before anything is drawn.
const stateStore = createStateStore();

createRoot(document.getElementById('root')!).render(
  <ErrorBoundary>
    <App store={stateStore} />
  </ErrorBoundary>,
);
