import { describe, expect, it } from 'vitest';
import type { PaymentEntry } from '../../state/types';
import { historyDayText, historyInOrder } from './paymentHistory';

const entry = (id: string, date: string): PaymentEntry => ({ id, date, amountMinor: 100 });

describe('the payment history', () => {
  it('lists the latest day first, one day in stored order, and what is not a day last as stored', () => {
    const entries = [
      entry('a', '2026-07-01'),
      entry('odd', '5 Temmuz'),
      entry('b', '2026-07-05'),
      entry('c', '2026-07-01'),
      entry('d', '2026-07-05'),
    ];
    const ordered = historyInOrder(entries);
    expect(ordered.map((item) => item.id)).toEqual(['b', 'd', 'a', 'c', 'odd']);
    expect(ordered.map(historyDayText)).toEqual([
      '05 Temmuz 2026',
      '05 Temmuz 2026',
      '01 Temmuz 2026',
      '01 Temmuz 2026',
      '5 Temmuz',
    ]);
  });
});
