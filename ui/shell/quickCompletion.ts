// Quick completion: one click records the whole open amount of a statement,
// debt or receivable. The amount is read from the record in the state shown
// now, not from the row the button was drawn with, so a second click that
// arrives before the row is gone finds nothing open and pays nothing twice.

import { paidAmounts, remainingMinor, type Transaction } from '../engine';
import { randomUuid, type AppState, type IsoDay, type PaymentEntry } from '../state/types';

const PAID_NOTE = 'Dashboard üzerinden ödendi';
const COLLECTED_NOTE = 'Dashboard üzerinden tahsil edildi';

function entry(date: IsoDay, amountMinor: number, note: string, id: string): PaymentEntry {
  return { id, date, amountMinor, note };
}

type RecordList = 'statements' | 'dealerDebts' | 'receivables';

/**
 * The state with the record `id` of `list` replaced by `change`'s answer, or
 * undefined when the record is missing or `change` gives nothing. Only the
 * path to the record is new; every other list and record is shared.
 */
function replaceRecord<K extends RecordList>(
  state: AppState,
  list: K,
  id: string,
  change: (record: AppState[K][number]) => AppState[K][number] | undefined,
): AppState | undefined {
  const records = state[list];
  const index = records.findIndex((record) => record.id === id);
  if (index < 0) return undefined;
  const changed = change(records[index]);
  if (!changed) return undefined;
  const next = records.slice() as AppState[K];
  next[index] = changed;
  return { ...state, [list]: next };
}

/**
 * The state with the row's record completed, or undefined when the record is
 * gone or has nothing left open. The given state is not changed.
 */
export function completeTransaction(
  state: AppState,
  row: Pick<Transaction, 'kind' | 'id'>,
  today: IsoDay,
  newId: () => string = randomUuid,
): AppState | undefined {
  if (row.kind === 'card') {
    return replaceRecord(state, 'statements', row.id, (statement) => {
      const open = remainingMinor(statement.statementMinor, paidAmounts(statement.payments));
      if (!(open > 0)) return undefined;
      return { ...statement, payments: [...statement.payments, entry(today, open, PAID_NOTE, newId())] };
    });
  }
  if (row.kind === 'dealer') {
    return replaceRecord(state, 'dealerDebts', row.id, (debt) => {
      const open = remainingMinor(debt.amountMinor, paidAmounts(debt.payments));
      if (!(open > 0)) return undefined;
      return { ...debt, payments: [...debt.payments, entry(today, open, PAID_NOTE, newId())] };
    });
  }
  return replaceRecord(state, 'receivables', row.id, (receivable) => {
    const open = remainingMinor(receivable.amountMinor, [receivable.collectedMinor]);
    if (!(open > 0)) return undefined;
    const collection = entry(today, open, COLLECTED_NOTE, newId());
    return { ...receivable, collections: [...receivable.collections, collection], collectedMinor: receivable.amountMinor };
  });
}
