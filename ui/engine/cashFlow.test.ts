import { expect, it } from 'vitest';
import type { Currency } from '../state/types';
import { buildCashFlow } from './cashFlow';
import type { Direction, Transaction } from './transactions';

const RATES = { USD: 4145, EUR: 4820 };

function row(date: string, direction: Direction, amountMinor: number, currency: Currency): Transaction {
  return {
    id: `${date}-${direction}-${amountMinor}`,
    kind: direction === 'in' ? 'marketplace' : 'dealer',
    name: 'N11',
    detail: '',
    date,
    amountMinor,
    currency,
    direction,
    status: amountMinor === 0 ? 'completed' : 'unpaid',
    source: 'manual',
  };
}

it.each<[string, Transaction[], [string, number, number, number][]]>([
  [
    'a USD receivable and a TRY debt on one day',
    [row('2026-07-14', 'in', 10_000, 'USD'), row('2026-07-14', 'out', 200_000, 'TRY')],
    [['2026-07-14', 414_500, 200_000, 214_500]],
  ],
  [
    'each row rounded by itself',
    [row('2026-07-14', 'in', 50, 'USD'), row('2026-07-14', 'in', 50, 'USD')],
    [['2026-07-14', 4146, 0, 4146]],
  ],
  [
    'days sorted, a completed day kept at zero, a negative net',
    [
      row('2026-07-20', 'out', 124_000, 'EUR'),
      row('2026-07-10', 'out', 0, 'TRY'),
      row('2026-07-15', 'in', 1_000, 'TRY'),
      row('2026-07-15', 'out', 3_000, 'TRY'),
    ],
    [
      ['2026-07-10', 0, 0, 0],
      ['2026-07-15', 1_000, 3_000, -2_000],
      ['2026-07-20', 0, 5_976_800, -5_976_800],
    ],
  ],
  ['no rows', [], []],
])('%s', (_, rows, expected) => {
  const days = buildCashFlow(rows, RATES);
  expect(days.map((day) => [day.date, day.inflowMinor, day.outflowMinor, day.netMinor])).toEqual(expected);
  for (const day of days) expect(Object.keys(day)).toEqual(['date', 'inflowMinor', 'outflowMinor', 'netMinor']);
});
