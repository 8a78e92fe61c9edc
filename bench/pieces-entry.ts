// Everything bench/pieces.mjs times, loaded as one module graph so that the modules share their
// state (the set of frozen objects, the kept texts) as they do in the built interface.
export { parseJson } from '../ui/state/safeJson';
export { normalizeState } from '../ui/state/normalize';
export { buildTransactions } from '../ui/engine';
export { dashboardFigures } from '../ui/shell/dashboard/figures';
export { completeTransaction } from '../ui/shell/quickCompletion';
export { freezeDeep } from '../ui/state/frozen';
export { toStoredText } from '../ui/state/storedText';
