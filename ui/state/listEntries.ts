// Lists as the code reads them. Normalisation keeps some lists of a restored
// payload without examining their entries (the import lists, the holidays, a
// record's payments), so a null or a number may stand where a record belongs;
// it is no record, and is passed over wherever such a list is read. The stored
// list keeps it, as normalisation did.

import type { AppState } from './types';

type ImportListName = 'importedOrders' | 'importBatches' | 'marketplaceAliases';

function isRecord(value: unknown): boolean {
  return typeof value === 'object' && value !== null;
}

/** The entries of a list that are records: the list itself when every entry is one. */
export function recordEntries<L extends readonly unknown[]>(list: L): L {
  return list.every(isRecord) ? list : (list.filter(isRecord) as unknown as L);
}

/** The records of one import list. */
export function importRecordsOf<K extends ImportListName>(state: AppState, name: K): AppState[K] {
  return recordEntries(state[name]);
}
