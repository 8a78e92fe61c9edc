import { describe, expect, it } from 'vitest';
import type { PaymentStatus } from './status';
import { isInPeriod, matchesFilter, selectTransactions, type Period, type TransactionFilter } from './periods';
import type { Transaction } from './transactions';

const TODAY = '2026-06-10';

function row(id: string, date: string, status: PaymentStatus): Transaction {
  return {
    id,
    kind: 'dealer',
    name: 'ABC Tedarik',
    detail: 'Fatura',
    date,
    amountMinor: 100,
    currency: 'TRY',
    direction: 'out',
    status,
    source: 'manual',
  };
}

describe('isInPeriod', () => {
  const week: Period = { kind: 'days', days: 7 };
  const month: Period = { kind: 'month' };
  const custom = (start: string, end: string): Period => ({ kind: 'custom', start, end });

  it.each<[string, Period, boolean]>([
    ['2026-06-10', { kind: 'today' }, true],
    ['2026-06-11', { kind: 'today' }, false],
    ['2026-06-10', week, true],
    ['2026-06-17', week, true],
    ['2026-06-18', week, false],
    ['2026-06-09', week, false],
    ['2026-07-10', { kind: 'days', days: 30 }, true],
    ['2026-06-01', month, true],
    ['2026-06-30', month, true],
    ['2026-07-01', month, false],
    ['2025-06-15', month, false],
    ['2026-06-12', custom('2026-06-12', '2026-06-20'), true],
    ['2026-06-20', custom('2026-06-12', '2026-06-20'), true],
    ['2026-06-21', custom('2026-06-12', '2026-06-20'), false],
    ['2026-06-11', custom('2026-06-12', '2026-06-10'), false],
    ['2026-06-12', custom('', '2026-06-20'), false],
    ['2026-06-12', custom('2026-06-01', ''), false],
    // A stored value that is not a day lies in no period.
    ...[{ kind: 'today' }, week, month, custom('2026-06-01', '2026-06-30')].flatMap((period): [string, Period, boolean][] => [
      [undefined as unknown as string, period as Period, false],
      [20260610 as unknown as string, period as Period, false],
    ]),
  ])('%s in %j: %s', (day, period, inside) => {
    expect(isInPeriod(day, TODAY, period)).toBe(inside);
  });
});

describe('selecting rows', () => {
  const rows = [
    row('old-overdue', '2025-01-05', 'overdue'),
    row('done-yesterday', '2026-06-09', 'completed'),
    row('done-today', '2026-06-10', 'completed'),
    row('due-today', '2026-06-10', 'unpaid'),
    row('next-week', '2026-06-17', 'partial'),
    row('next-month', '2026-07-20', 'unpaid'),
  ];
  const select = (period: Period, filter: TransactionFilter) =>
    selectTransactions(rows, TODAY, period, filter).map((selected) => selected.id);

  it.each<[Period, TransactionFilter, string[]]>([
    [{ kind: 'today' }, 'all', ['old-overdue', 'done-today', 'due-today']],
    [{ kind: 'days', days: 7 }, 'all', ['old-overdue', 'done-today', 'due-today', 'next-week']],
    [{ kind: 'month' }, 'all', ['old-overdue', 'done-yesterday', 'done-today', 'due-today', 'next-week']],
    [{ kind: 'custom', start: '2026-06-12', end: '2026-06-10' }, 'all', ['old-overdue']],
    [{ kind: 'custom', start: '', end: '' }, 'all', ['old-overdue']],
    [{ kind: 'today' }, 'completed', ['done-today']],
    [{ kind: 'today' }, 'overdue', ['old-overdue']],
    [{ kind: 'custom', start: '2030-01-01', end: '2030-12-31' }, 'overdue', ['old-overdue']],
  ])('%j with %s', (period, filter, expected) => {
    expect(select(period, filter)).toEqual(expected);
  });

  it.each<[PaymentStatus, TransactionFilter, boolean]>([
    ['minimum-paid', 'all', true],
    ['overdue', 'overdue', true],
    ['completed', 'overdue', false],
    ['completed', 'completed', true],
    ['overdue', 'completed', false],
    ['partial', 'completed', false],
  ])('a %s row passes %s: %s', (status, filter, passes) => {
    expect(matchesFilter(row('r', TODAY, status), filter)).toBe(passes);
  });
});
