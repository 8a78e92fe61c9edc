// What the marketplace page derives: the figures of the imported orders, each
// marketplace's expected sum and payout count, and the ledger rows. Everything
// is gathered in single passes over the lists, so ten thousand receivables
// cost ten thousand steps, not one scan per marketplace.

import { averageMinor, paymentStatus, remainingMinor, toTryMinor, type PaymentStatus, type RateTable } from '../../engine';
import { importRecordsOf } from '../../state/listEntries';
import type { AppState, IsoDay, Marketplace, Receivable, ShiftStrategy } from '../../state/types';
import { SHIFT_STRATEGY_OPTIONS } from '../../shell/drawer';
import { dayText, NO_FIGURE } from '../../shell/figureText';

export interface OrderInsights {
  count: number;
  totalMinor: number;
  averageMinor: number;
  lastImportDay: string;
}

export interface MarketFigures {
  marketplace: Marketplace;
  expectedMinor: number;
  payoutCount: number;
}

export interface LedgerRow {
  receivable: Receivable;
  marketplace: Marketplace;
  remainingMinor: number;
  status: PaymentStatus;
}

/** The average rounds half up; with no orders it is 0. */
export function orderInsights(state: AppState): OrderInsights {
  const orders = importRecordsOf(state, 'importedOrders');
  const count = orders.length;
  const totalMinor = orders.reduce((sum, order) => sum + order.amountMinor, 0);
  let last: string | undefined;
  for (const batch of importRecordsOf(state, 'importBatches')) {
    const importedAt: unknown = batch.importedAt;
    // Strictly greater, so that among equal timestamps the first stored wins. A
    // batch without a timestamp text cannot say when it came.
    if (typeof importedAt === 'string' && (last === undefined || importedAt > last)) last = importedAt;
  }
  return {
    count,
    totalMinor,
    averageMinor: averageMinor(orders.map((order) => order.amountMinor)),
    lastImportDay: last === undefined ? NO_FIGURE : dayText(last.slice(0, 10)),
  };
}

/** Each marketplace, active or not, with the TRY value still expected from it and its number of payouts. */
export function marketFigures(state: AppState, rates: RateTable): MarketFigures[] {
  const sums = new Map<string, { expectedMinor: number; payoutCount: number }>(
    state.marketplaces.map((marketplace) => [marketplace.id, { expectedMinor: 0, payoutCount: 0 }]),
  );
  for (const receivable of state.receivables) {
    const sum = sums.get(receivable.marketplaceId);
    if (!sum) continue;
    sum.expectedMinor += toTryMinor(receivable.amountMinor - receivable.collectedMinor, receivable.currency, rates);
    sum.payoutCount += 1;
  }
  return state.marketplaces.map((marketplace) => ({ marketplace, ...sums.get(marketplace.id)! }));
}

/** The receivables in stored order; one whose marketplace no longer exists is left out. */
export function ledgerRows(state: AppState, today: IsoDay): LedgerRow[] {
  const marketplaces = new Map(state.marketplaces.map((marketplace) => [marketplace.id, marketplace]));
  return state.receivables.flatMap((receivable) => {
    const marketplace = marketplaces.get(receivable.marketplaceId);
    if (!marketplace) return [];
    return [
      {
        receivable,
        marketplace,
        remainingMinor: remainingMinor(receivable.amountMinor, [receivable.collectedMinor]),
        status: paymentStatus(receivable.amountMinor, receivable.collectedMinor, receivable.expectedDate, today),
      },
    ];
  });
}

/** The page's own short labels; the other strategies read as in the drawers' strategy select. */
const SHORT_SHIFT_LABELS: Partial<Record<ShiftStrategy, string>> = {
  'same-day-next-week': 'Sonraki hafta',
  'next-business-day': 'Sonraki iş günü',
};

/** The label of a payout rule's shift; an unknown value shows a dash. */
export function shiftLabel(strategy: ShiftStrategy): string {
  return (
    SHORT_SHIFT_LABELS[strategy] ??
    SHIFT_STRATEGY_OPTIONS.find((option) => option.value === strategy)?.label ??
    NO_FIGURE
  );
}
