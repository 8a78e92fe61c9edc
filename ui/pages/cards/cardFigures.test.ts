import { describe, expect, it } from 'vitest';
import type { CardStatement, CreditCard } from '../../state/types';
import { cardFigures, usagePercent } from './cardFigures';

const card = (id: string): CreditCard => ({
  id,
  bank: 'Banka',
  name: id,
  limitMinor: 100_000,
  statementDay: 1,
  dueDay: 10,
  shiftStrategy: 'none',
  active: true,
  color: 'navy',
  origin: 'user',
});

const statement = (id: string, cardId: string, statementDate: string, paid: number[] = []): CardStatement => ({
  id,
  cardId,
  statementDate,
  dueDate: '2026-07-20',
  statementMinor: 50_000,
  currentMinor: 60_000,
  minimumMinor: 10_000,
  payments: paid.map((amountMinor, index) => ({ id: `${id}-p${index}`, date: '2026-07-01', amountMinor })),
  source: 'manual',
  origin: 'user',
});

describe('cardFigures', () => {
  it('orders each card’s statements newest first, keeping stored order on one day', () => {
    const [a, b] = cardFigures(
      [card('a'), card('b')],
      [
        statement('a-may', 'a', '2026-05-01'),
        statement('b-only', 'b', '2026-07-01'),
        statement('a-jul-1', 'a', '2026-07-01'),
        statement('a-jun', 'a', '2026-06-01'),
        statement('a-jul-2', 'a', '2026-07-01'),
        statement('orphan', 'gone', '2026-08-01'),
      ],
      '2026-07-12',
    );
    expect(a.current?.statement.id).toBe('a-jul-1');
    expect(a.older.map((row) => row.statement.id)).toEqual(['a-jul-2', 'a-jun', 'a-may']);
    expect(b.current?.statement.id).toBe('b-only');
    expect(b.older).toEqual([]);
  });

  it('keeps the newest statement current around one whose day is not a text, which goes last', () => {
    const days = ['2026-05-01', undefined, '2026-07-01', '2026-06-01', '2026-04-01'];
    const stored = days.map((day, i) => statement(`s-${i}`, 'a', day as string));
    const [only] = cardFigures([card('a')], stored, '2026-07-12');
    expect(only.current?.statement.statementDate).toBe('2026-07-01');
    expect(only.older.map((row) => row.statement.statementDate)).toEqual(['2026-06-01', '2026-05-01', '2026-04-01', undefined]);
  });

  it('gives a card without statements no current statement', () => {
    const [only] = cardFigures([card('a')], [], '2026-07-12');
    expect(only.current).toBeUndefined();
  });

  it.each([
    [[], 50_000, 'unpaid', '2026-07-12'],
    [[10_000], 40_000, 'minimum-paid', '2026-07-12'],
    [[10_000], 40_000, 'overdue', '2026-07-21'],
    [[30_000, 30_000], 0, 'completed', '2026-07-21'],
  ] as const)('payments %j leave %i with status %s on %s', (paid, remaining, status, today) => {
    const [only] = cardFigures([card('a')], [statement('s', 'a', '2026-07-01', [...paid])], today);
    expect(only.current).toMatchObject({ remainingMinor: remaining, status });
  });
});

describe('usagePercent', () => {
  it.each([
    [45_000, 100_000, 45],
    [120_000, 100_000, 120],
    [455, 1_000, 46],
    [454, 1_000, 45],
    [4_894_000, 18_000_000, 27],
    [0, 100_000, 0],
    [Number.MAX_SAFE_INTEGER, Number.MAX_SAFE_INTEGER, 100],
  ])('%i of %i is %i%%', (current, limit, percent) => {
    expect(usagePercent(current, limit)).toBe(percent);
  });

  it('is unknown for a limit that is not above 0', () => {
    expect(usagePercent(100, 0)).toBeNaN();
  });
});
