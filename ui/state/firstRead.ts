// Inside the host, the stored state's first read is asked for as this module
// is evaluated. The entry imports it before anything else, so the host's
// answer is on its way while the page is still evaluating React and the
// interface's modules and drawing its loading screen, instead of only once the
// root has mounted. The store's first load takes it (see `createStateStore`).
// In a plain browser there is nothing to ask for ahead.

import { isDesktopShell, startFirstRead } from './stores';

export const firstRead = isDesktopShell() ? startFirstRead() : undefined;
