// The copy a record operation works on. An operation changes records of the
// six record lists in place on its copy; a deep copy of the whole payload
// would also copy a year of imported orders, which no record operation
// touches, and take seconds. So only those six lists are copied; the rest is
// shared with the given state, which the root keeps frozen.

import { DEMO_COLLECTIONS, type AppState } from './types';

/** The state with its own deep copies of the record lists, from `cards` to `receivables`; nothing else may be changed on it. */
export function withOwnRecordLists(state: AppState): AppState {
  const next = { ...state };
  for (const name of DEMO_COLLECTIONS) next[name] = structuredClone(state[name]) as never;
  return next;
}
