// Money in and out per day, in TRY. Each row is converted and rounded by
// itself before it is added, so a day's figure is the sum of the figures its
// rows show.

import type { IsoDay } from '../state/types';
import { toTryMinor, type RateTable } from './money';
import { compareByDate, type Transaction } from './transactions';

export interface CashFlowDay {
  date: IsoDay;
  inflowMinor: number;
  outflowMinor: number;
  /** Inflow minus outflow; negative when more goes out. */
  netMinor: number;
}

export function buildCashFlow(rows: readonly Transaction[], rates: RateTable): CashFlowDay[] {
  const byDay = new Map<IsoDay, CashFlowDay>();
  for (const row of rows) {
    let day = byDay.get(row.date);
    if (!day) {
      day = { date: row.date, inflowMinor: 0, outflowMinor: 0, netMinor: 0 };
      byDay.set(row.date, day);
    }
    const tryMinor = toTryMinor(row.amountMinor, row.currency, rates);
    if (row.direction === 'in') day.inflowMinor += tryMinor;
    else day.outflowMinor += tryMinor;
    day.netMinor = day.inflowMinor - day.outflowMinor;
  }
  return [...byDay.values()].sort(compareByDate);
}
