// Clearing and restoring the example records of the default state. Clearing
// must never break a reference: a demo card, dealer or marketplace that one of
// the user's own records still points at stays, relabelled as the user's.

import { importRecordsOf } from './listEntries';
import { withOwnRecordLists } from './recordCopy';
import { createDefaultState } from './defaultState';
import { DEMO_COLLECTIONS, type AppState, type RecordOrigin } from './types';

/** True when any record of the six demo collections is a demo record. */
export function hasDemoData(state: AppState): boolean {
  return DEMO_COLLECTIONS.some((name) => state[name].some((record) => record.origin === 'demo'));
}

/** The list followed by those defaults whose `id` the list does not hold. */
export function mergeById<T extends { id: string }>(list: readonly T[], defaults: readonly T[]): T[] {
  const present = new Set(list.map((record) => record.id));
  return [...list, ...defaults.filter((record) => !present.has(record.id))];
}

const notDemo = <T extends { origin: RecordOrigin }>(record: T): boolean => record.origin !== 'demo';

/** Keeps non-demo records and referenced demo records, the latter relabelled. */
function keepReferenced<T extends { id: string; origin: RecordOrigin }>(
  records: readonly T[],
  referenced: ReadonlySet<string>,
  relabel: RecordOrigin,
): T[] {
  return records
    .filter((record) => notDemo(record) || referenced.has(record.id))
    .map((record) => (record.origin === 'demo' ? { ...record, origin: relabel } : record));
}

/** A new payload without the demo records; everything of the user's stays. */
export function clearDemoData(state: AppState): AppState {
  const next = withOwnRecordLists(state);
  next.statements = next.statements.filter(notDemo);
  next.dealerDebts = next.dealerDebts.filter(notDemo);
  next.receivables = next.receivables.filter(notDemo);

  const cardIds = new Set(next.statements.map((s) => s.cardId));
  const dealerIds = new Set(next.dealerDebts.map((d) => d.dealerId));
  const marketplaceIds = new Set([
    ...next.receivables.map((r) => r.marketplaceId),
    ...importRecordsOf(next, 'importedOrders').map((o) => o.marketplaceId),
    ...importRecordsOf(next, 'marketplaceAliases').map((a) => a.marketplaceId),
  ]);

  next.cards = keepReferenced(next.cards, cardIds, 'user');
  next.dealers = keepReferenced(next.dealers, dealerIds, 'user');
  // A demo marketplace kept this way is one the imports point at.
  next.marketplaces = keepReferenced(next.marketplaces, marketplaceIds, 'excel');
  return next;
}

/**
 * A new payload with every missing demo record appended behind the user's
 * records. Records whose identifier is still present (kept by clearing, or
 * edited) are neither duplicated nor reset; holidays and rates stay as they are.
 */
export function restoreDemoData(state: AppState): AppState {
  const next = withOwnRecordLists(state);
  const defaults = createDefaultState();
  next.cards = mergeById(next.cards, defaults.cards);
  next.statements = mergeById(next.statements, defaults.statements);
  next.dealers = mergeById(next.dealers, defaults.dealers);
  next.dealerDebts = mergeById(next.dealerDebts, defaults.dealerDebts);
  next.marketplaces = mergeById(next.marketplaces, defaults.marketplaces);
  next.receivables = mergeById(next.receivables, defaults.receivables);
  return next;
}
