// The one list behind the payment calendar and the dashboard: a row for every
// card statement, dealer debt and receivable whose card, dealer or
// marketplace exists and is active, with what is still open and its status
// as of today. Derived afresh from the state; never stored.

import { daysBetween } from '../state/days';
import type { AppState, Certainty, Currency, IsoDay, RecordSource } from '../state/types';
import { paidAmounts, paymentStatus, remainingMinor, sumMinor, type PaymentStatus } from './status';

export type TransactionKind = 'card' | 'dealer' | 'marketplace';
/** `out`: money to pay; `in`: money to receive. */
export type Direction = 'in' | 'out';

export interface Transaction {
  /** The statement's, debt's or receivable's identifier. */
  id: string;
  kind: TransactionKind;
  name: string;
  detail: string;
  date: IsoDay;
  /** What is still open, in `currency`. */
  amountMinor: number;
  currency: Currency;
  direction: Direction;
  status: PaymentStatus;
  source: RecordSource;
  /** Receivable rows only, and only when the receivable has one. */
  certainty?: Certainty;
}

interface Owner {
  id: string;
  active: boolean;
}

/** The active owners by identifier; the first record wins should an identifier repeat. */
function activeById<T extends Owner>(owners: readonly T[]): Map<string, T> {
  const byId = new Map<string, T>();
  for (const owner of owners) if (!byId.has(owner.id)) byId.set(owner.id, owner);
  for (const [id, owner] of byId) if (owner.active !== true) byId.delete(id);
  return byId;
}

function statementRows(state: AppState, today: IsoDay): Transaction[] {
  const cards = activeById(state.cards);
  return state.statements.flatMap((statement) => {
    const card = cards.get(statement.cardId);
    if (!card) return [];
    const paid = paidAmounts(statement.payments);
    return [
      {
        id: statement.id,
        kind: 'card',
        name: card.name,
        detail: `${card.bank} • ${card.last4 ?? 'Kart'}`,
        date: statement.dueDate,
        amountMinor: remainingMinor(statement.statementMinor, paid),
        currency: 'TRY',
        direction: 'out',
        status: paymentStatus(statement.statementMinor, sumMinor(paid), statement.dueDate, today, statement.minimumMinor),
        source: statement.source,
      },
    ];
  });
}

function debtRows(state: AppState, today: IsoDay): Transaction[] {
  const dealers = activeById(state.dealers);
  return state.dealerDebts.flatMap((debt) => {
    const dealer = dealers.get(debt.dealerId);
    if (!dealer) return [];
    const paid = paidAmounts(debt.payments);
    return [
      {
        id: debt.id,
        kind: 'dealer',
        name: dealer.name,
        detail: debt.description,
        date: debt.dueDate,
        amountMinor: remainingMinor(debt.amountMinor, paid),
        currency: debt.currency,
        direction: 'out',
        status: paymentStatus(debt.amountMinor, sumMinor(paid), debt.dueDate, today),
        source: debt.source,
      },
    ];
  });
}

function receivableRows(state: AppState, today: IsoDay): Transaction[] {
  const marketplaces = activeById(state.marketplaces);
  return state.receivables.flatMap((receivable) => {
    const marketplace = marketplaces.get(receivable.marketplaceId);
    if (!marketplace) return [];
    const row: Transaction = {
      id: receivable.id,
      kind: 'marketplace',
      name: marketplace.name,
      detail: receivable.description,
      date: receivable.expectedDate,
      amountMinor: remainingMinor(receivable.amountMinor, [receivable.collectedMinor]),
      currency: receivable.currency,
      direction: 'in',
      status: paymentStatus(receivable.amountMinor, receivable.collectedMinor, receivable.expectedDate, today),
      source: receivable.source,
    };
    if (receivable.certainty !== undefined) row.certainty = receivable.certainty;
    return [row];
  });
}

/** Ascending by day text, which for day texts is the order of the dates. */
export function compareByDate(a: { date: IsoDay }, b: { date: IsoDay }): number {
  return a.date < b.date ? -1 : a.date > b.date ? 1 : 0;
}

/**
 * All rows ordered by day. The sort is stable, so on one day the statements
 * come first, then the debts, then the receivables, each in stored order.
 */
export function buildTransactions(state: AppState, today: IsoDay): Transaction[] {
  const rows = [...statementRows(state, today), ...debtRows(state, today), ...receivableRows(state, today)];
  return rows.sort(compareByDate);
}

/** "Bugün", "Yarın", "3 gün kaldı", "2 gün gecikti": by the day alone, whatever the status. */
export function relativeDayLabel(day: IsoDay, today: IsoDay): string {
  const n = daysBetween(today, day);
  if (n === 0) return 'Bugün';
  if (n === 1) return 'Yarın';
  return n > 1 ? `${n} gün kaldı` : `${Math.abs(n)} gün gecikti`;
}
