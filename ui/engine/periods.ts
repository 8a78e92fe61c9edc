// The dashboard's selection: a time range and a status filter over the
// transaction list. Overdue rows belong to every period, however old, so a
// forgotten payment can never drop out of view by choosing a short range.

import { daysFrom } from '../state/days';
import type { IsoDay } from '../state/types';
import type { Transaction } from './transactions';

export type Period =
  | { kind: 'today' }
  /** Today and the `days` days after it. */
  | { kind: 'days'; days: number }
  | { kind: 'month' }
  /** Either bound is '' while its date field is cleared. */
  | { kind: 'custom'; start: IsoDay; end: IsoDay };

export type TransactionFilter = 'all' | 'overdue' | 'completed';

export function isInPeriod(day: IsoDay, today: IsoDay, period: Period): boolean {
  return periodTest(today, period)(day);
}

/** Whether a day is in the period, with today read once for a whole list. */
function periodTest(today: IsoDay, period: Period): (day: IsoDay) => boolean {
  switch (period.kind) {
    case 'today':
      return (day) => day === today;
    case 'days': {
      const daysAfterToday = daysFrom(today);
      return (day) => {
        const n = daysAfterToday(day);
        return n >= 0 && n <= period.days;
      };
    }
    case 'month': {
      const month = today.slice(0, 7);
      // A stored record may hold something other than a text where its day belongs.
      return (day) => typeof day === 'string' && day.slice(0, 7) === month;
    }
    default:
      // An empty or reversed range holds no day.
      return (day) => period.start !== '' && period.end !== '' && day >= period.start && day <= period.end;
  }
}

export function matchesFilter(row: Transaction, filter: TransactionFilter): boolean {
  return filter === 'all' || row.status === filter;
}

export function selectTransactions(
  rows: readonly Transaction[],
  today: IsoDay,
  period: Period,
  filter: TransactionFilter,
): Transaction[] {
  const inPeriod = periodTest(today, period);
  return rows.filter((row) => (row.status === 'overdue' || inPeriod(row.date)) && matchesFilter(row, filter));
}
