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
  const next = structuredClone(state);
  if (row.kind === 'card' || row.kind === 'dealer') {
    const record =
      row.kind === 'card'
        ? next.statements.find((statement) => statement.id === row.id)
        : next.dealerDebts.find((debt) => debt.id === row.id);
    if (!record) return undefined;
    const total = 'statementMinor' in record ? record.statementMinor : record.amountMinor;
    const open = remainingMinor(total, paidAmounts(record.payments));
    if (!(open > 0)) return undefined;
    record.payments.push(entry(today, open, PAID_NOTE, newId()));
    return next;
  }
  const receivable = next.receivables.find((candidate) => candidate.id === row.id);
  if (!receivable) return undefined;
  const open = remainingMinor(receivable.amountMinor, [receivable.collectedMinor]);
  if (!(open > 0)) return undefined;
  receivable.collections.push(entry(today, open, COLLECTED_NOTE, newId()));
  receivable.collectedMinor = receivable.amountMinor;
  return next;
}
