// Everything the dashboard shows, derived from the state, the transaction
// list, the period and the filter. Totals are in TRY, each item converted by
// itself. A rate that is missing from the state converts to NaN, so every
// figure that needs it reads as unknown instead of as a wrong number.

import {
  buildCashFlow,
  matchesFilter,
  paidAmounts,
  rateTableOf,
  remainingMinor,
  selectTransactions,
  toTryMinor,
  type CashFlowDay,
  type Period,
  type RateTable,
  type Transaction,
  type TransactionFilter,
} from '../../engine';
import { daysBetween } from '../../state/days';
import { moneyText } from '../figureText';
import type { AppState, IsoDay } from '../../state/types';

export interface DashboardFigures {
  incomingMinor: number;
  outgoingMinor: number;
  netMinor: number;
  overdueMinor: number;
  overdueCount: number;
  cardDebtMinor: number;
  activeCards: number;
  dealerDebtMinor: number;
  activeDealers: number;
  urgent: Transaction[];
  cashFlow: CashFlowDay[];
  periodLabel: string;
  incomingRows: Transaction[];
  outgoingRows: Transaction[];
  incomingTotalMinor: number;
  outgoingTotalMinor: number;
}

const URGENT_LIMIT = 3;

/** A TRY figure, or a dash when a missing rate left it unknown. */
export function formatTry(minor: number): string {
  return moneyText(minor, 'TRY');
}

function sumInTry(rows: readonly Transaction[], rates: RateTable): number {
  return rows.reduce((sum, row) => sum + toTryMinor(row.amountMinor, row.currency, rates), 0);
}

export function periodLabel(period: Period): string {
  switch (period.kind) {
    case 'today':
      return 'Bugün';
    case 'days':
      return `${period.days} günlük`;
    case 'month':
      return 'Bu ay';
    default:
      return 'Özel aralık';
  }
}

/** The ids of the active owners, found once rather than once per record; the first owner of an id decides. */
function activeIds(owners: readonly { id: string; active: boolean }[]): Set<string> {
  const seen = new Set<string>();
  const active = new Set<string>();
  for (const owner of owners) {
    if (seen.has(owner.id)) continue;
    seen.add(owner.id);
    if (owner.active === true) active.add(owner.id);
  }
  return active;
}

/** Open statement amounts of active cards, whatever their day; statements are in TRY. */
function cardDebt(state: AppState): number {
  const active = activeIds(state.cards);
  return state.statements
    .filter((statement) => active.has(statement.cardId))
    .reduce((sum, s) => sum + remainingMinor(s.statementMinor, paidAmounts(s.payments)), 0);
}

/** Open debt amounts of active dealers in TRY, whatever their day. */
function dealerDebt(state: AppState, rates: RateTable): number {
  const active = activeIds(state.dealers);
  return state.dealerDebts
    .filter((debt) => active.has(debt.dealerId))
    .reduce((sum, debt) => {
      const open = remainingMinor(debt.amountMinor, paidAmounts(debt.payments));
      return sum + toTryMinor(open, debt.currency, rates);
    }, 0);
}

function isUrgent(row: Transaction, today: IsoDay): boolean {
  return row.status !== 'completed' && (row.status === 'overdue' || daysBetween(today, row.date) <= 1);
}

export function dashboardFigures(
  state: AppState,
  today: IsoDay,
  transactions: readonly Transaction[],
  period: Period,
  filter: TransactionFilter,
): DashboardFigures {
  const rates = rateTableOf(state);
  const periodItems = selectTransactions(transactions, today, period, 'all');
  // The rows shown are those of the period the filter keeps: one pass over every transaction, not two.
  const shown = periodItems.filter((row) => matchesFilter(row, filter));
  const incomingMinor = sumInTry(periodItems.filter((row) => row.direction === 'in'), rates);
  const outgoingMinor = sumInTry(periodItems.filter((row) => row.direction === 'out'), rates);
  const overdue = periodItems.filter((row) => row.status === 'overdue');
  const incomingRows = shown.filter((row) => row.direction === 'in');
  const outgoingRows = shown.filter((row) => row.direction === 'out');
  return {
    incomingMinor,
    outgoingMinor,
    netMinor: incomingMinor - outgoingMinor,
    overdueMinor: sumInTry(overdue.filter((row) => row.direction === 'out'), rates),
    overdueCount: overdue.length,
    cardDebtMinor: cardDebt(state),
    activeCards: state.cards.filter((card) => card.active === true).length,
    dealerDebtMinor: dealerDebt(state, rates),
    activeDealers: state.dealers.filter((dealer) => dealer.active === true).length,
    urgent: periodItems.filter((row) => isUrgent(row, today)).slice(0, URGENT_LIMIT),
    cashFlow: buildCashFlow(periodItems, rates),
    periodLabel: periodLabel(period),
    incomingRows,
    outgoingRows,
    incomingTotalMinor: sumInTry(incomingRows, rates),
    outgoingTotalMinor: sumInTry(outgoingRows, rates),
  };
}
