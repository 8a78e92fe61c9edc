// First, so that the stored state's read leaves before anything else is evaluated.
import { firstRead } from './state/firstRead';
import '@fontsource-variable/archivo';
import '@fontsource-variable/public-sans';
import './shell/styles/index.css';
import { createRoot } from 'react-dom/client';
import { App } from './shell/App';
import { ErrorBoundary } from './shell/ErrorBoundary';
import { STORAGE_KEY, createStateStore } from './state/stores';

// The faces' Turkish letters and the lira sign are in subsets that a page
// fetches only once some text needs them. The loading screen needs neither,
// so without this the dashboard would be drawn in a fallback face, then laid
// out and drawn again as each subset arrives, a second or more later while
// the page is busy with a large payload. Asked for here, they arrive while the
// payload is still on its way.
for (const face of ['"Public Sans Variable"', '"Archivo Variable"']) void document.fonts.load(`1em ${face}`, 'aş₺');

// One store for the life of the page, chosen before anything is drawn.
const stateStore = createStateStore(STORAGE_KEY, firstRead);

createRoot(document.getElementById('root')!).render(
  <ErrorBoundary>
    <App store={stateStore} />
  </ErrorBoundary>,
);
