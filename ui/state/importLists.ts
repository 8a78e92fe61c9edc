// The import lists as the code reads them. Normalisation keeps a restored
// payload's imported orders, batches and aliases without examining their
// entries, so a null (or a number) may stand where a record belongs; it is
// no record, and is passed over wherever the lists are read. The stored list
// keeps it, as normalisation did.

import type { AppState } from './types';

type ImportListName = 'importedOrders' | 'importBatches' | 'marketplaceAliases';

function isRecord(value: unknown): boolean {
  return typeof value === 'object' && value !== null;
}

/** The records of one import list: the stored list itself when every entry is one. */
export function importRecordsOf<K extends ImportListName>(state: AppState, name: K): AppState[K] {
  const list = state[name];
  const entries: readonly unknown[] = list;
  return entries.every(isRecord) ? list : (entries.filter(isRecord) as AppState[K]);
}
