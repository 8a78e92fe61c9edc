// The one list behind the payment calendar and the dashboard: a row for every
// card statement, dealer debt and receivable whose card, dealer or
// marketplace exists and is active, with what is still open and its status
// as of today. Derived afresh from the state; never stored.

import { daysBetween } from '../state/days';
import { isFrozenDeep } from '../state/frozen';
import { ISO_DAY_PATTERN, type AppState, type Certainty, type Currency, type IsoDay, type RecordSource } from '../state/types';
import { NO_FIGURE } from './money';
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

/**
 * Makes the row of a record whose owner is active. The plain one builds every
 * row anew; a remembering one (createTransactionBuilder) may hand back the
 * row it built before for the same record, owner and today.
 */
type RowMaker = <R extends object, O extends object>(record: R, owner: O, today: IsoDay, make: () => Transaction) => Transaction;

const buildRow: RowMaker = (_record, _owner, _today, make) => make();

function statementRows(state: AppState, today: IsoDay, row: RowMaker): Transaction[] {
  const cards = activeById(state.cards);
  return state.statements.flatMap((statement) => {
    const card = cards.get(statement.cardId);
    if (!card) return [];
    return [row(statement, card, today, () => statementRow(statement, card, today))];
  });
}

type Statement = AppState['statements'][number];
type Debt = AppState['dealerDebts'][number];
type Receivable = AppState['receivables'][number];

function statementRow(statement: Statement, card: AppState['cards'][number], today: IsoDay): Transaction {
  const paid = paidAmounts(statement.payments);
  return {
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
  };
}

function debtRows(state: AppState, today: IsoDay, row: RowMaker): Transaction[] {
  const dealers = activeById(state.dealers);
  return state.dealerDebts.flatMap((debt) => {
    const dealer = dealers.get(debt.dealerId);
    if (!dealer) return [];
    return [row(debt, dealer, today, () => debtRow(debt, dealer, today))];
  });
}

function debtRow(debt: Debt, dealer: AppState['dealers'][number], today: IsoDay): Transaction {
  const paid = paidAmounts(debt.payments);
  return {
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
  };
}

function receivableRows(state: AppState, today: IsoDay, row: RowMaker): Transaction[] {
  const marketplaces = activeById(state.marketplaces);
  return state.receivables.flatMap((receivable) => {
    const marketplace = marketplaces.get(receivable.marketplaceId);
    if (!marketplace) return [];
    return [row(receivable, marketplace, today, () => receivableRow(receivable, marketplace, today))];
  });
}

function receivableRow(receivable: Receivable, marketplace: AppState['marketplaces'][number], today: IsoDay): Transaction {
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
  return row;
}

/**
 * Where a row sorts: its day text, or, for a stored value that is not a text,
 * a place after every day. Left as it is, such a value would compare equal to
 * every day and could carry the rows around it out of their order.
 */
function sortKey(day: IsoDay): string {
  return typeof day === 'string' ? day : '\uffff';
}

/** Ascending by day text, which for day texts is the order of the dates. */
export function compareByDate(a: { date: IsoDay }, b: { date: IsoDay }): number {
  const x = sortKey(a.date);
  const y = sortKey(b.date);
  return x < y ? -1 : x > y ? 1 : 0;
}

/**
 * All rows ordered by day. The sort is stable, so on one day the statements
 * come first, then the debts, then the receivables, each in stored order.
 */
export function buildTransactions(state: AppState, today: IsoDay, row: RowMaker = buildRow): Transaction[] {
  const rows = [...statementRows(state, today, row), ...debtRows(state, today, row), ...receivableRows(state, today, row)];
  return rows.sort(compareByDate);
}

interface RememberedRow {
  owner: object;
  today: IsoDay;
  row: Transaction;
  /** Made from a record and owner frozen all the way down: the row cannot have changed. */
  settled: boolean;
}

/** Rows with the same members holding the same values. */
function sameRow(a: Transaction, b: Transaction): boolean {
  const keys = Object.keys(a) as (keyof Transaction)[];
  return keys.length === Object.keys(b).length && keys.every((key) => Object.is(a[key], b[key]));
}

/**
 * buildTransactions that hands back the very row it built before for a
 * record, as long as the record and its owner are the same frozen objects
 * and today is the same: such a row cannot have changed. A table keyed on
 * rows then draws again only the rows of the records a change replaced.
 * A loaded payload is frozen only after its first frame, so the rows of
 * records not yet frozen are made anew each time, and the row made before is
 * handed back when it is the same.
 */
export function createTransactionBuilder(): (state: AppState, today: IsoDay) => Transaction[] {
  const remembered = new WeakMap<object, RememberedRow>();
  const row: RowMaker = (record, owner, today, make) => {
    const known = remembered.get(record);
    const sameSource = known !== undefined && known.owner === owner && known.today === today;
    if (sameSource && known.settled) return known.row;
    const made = make();
    const kept = sameSource && sameRow(known.row, made) ? known.row : made;
    remembered.set(record, { owner, today, row: kept, settled: isFrozenDeep(record) && isFrozenDeep(owner) });
    return kept;
  };
  return (state, today) => buildTransactions(state, today, row);
}

/**
 * "Bugün", "Yarın", "3 gün kaldı", "2 gün gecikti": by the day alone, whatever
 * the status. A stored value that is not a day has no distance to today: a dash.
 */
export function relativeDayLabel(day: IsoDay, today: IsoDay): string {
  const n = ISO_DAY_PATTERN.test(day) ? daysBetween(today, day) : Number.NaN;
  if (!Number.isFinite(n)) return NO_FIGURE;
  if (n === 0) return 'Bugün';
  if (n === 1) return 'Yarın';
  return n > 1 ? `${n} gün kaldı` : `${Math.abs(n)} gün gecikti`;
}
