// The finance engine: pure functions of the state payload. Pages, drawers and
// the root import from here.

export * from './money';
export * from './status';
export * from './createRecords';
export * from './changeRecords';
export * from './editRecord';
export * from './transactions';
export * from './periods';
export * from './cashFlow';
export { DUE_DATE_LABEL, DUE_DAY_LABEL } from './checks';
