import { describe, expect, it } from 'vitest';
import { buildTransactions, type Period, type TransactionFilter } from '../../engine';
import { createDefaultState } from '../../state/defaultState';
import type { AppState } from '../../state/types';
import { dashboardFigures, formatTry } from './figures';

const TODAY = '2026-07-12';
const THIRTY_DAYS: Period = { kind: 'days', days: 30 };

function figuresOf(state: AppState, period: Period = THIRTY_DAYS, filter: TransactionFilter = 'all') {
  return dashboardFigures(state, TODAY, buildTransactions(state, TODAY), period, filter);
}

const ids = (rows: { id: string }[]) => rows.map((row) => row.id);

describe('dashboard figures', () => {
  it('counts nothing of an inactive card, whatever the period, and only active owners', () => {
    const state = createDefaultState();
    state.cards.find((card) => card.id === 'card-world')!.active = false;
    const figures = figuresOf(state);
    expect(figures.cardDebtMinor).toBe(2_128_000 + 1_875_000);
    expect(figures.activeCards).toBe(2);
    expect(figures.outgoingMinor).toBe(17_119_300 - 4_250_000);
  });

  it('keeps an old open statement in the card debt although no period holds it', () => {
    const state = createDefaultState();
    const old = { ...structuredClone(state.statements[0]), id: 'stmt-old', dueDate: '2025-07-13', payments: [] };
    state.statements.push(old);
    const today = figuresOf(state, { kind: 'today' });
    expect(today.cardDebtMinor).toBe(8_253_000 + 4_250_000);
    // Overdue for a year: it belongs to every period and to the overdue figures.
    expect(today.overdueCount).toBe(2);
    expect(today.overdueMinor).toBe(1_800_000 + 4_250_000);
  });

  it('shows the urgent items in day order, at most three, tomorrow only when the period holds it', () => {
    const state = createDefaultState();
    expect(ids(figuresOf(state).urgent)).toEqual(['debt-abc', 'recv-n11', 'stmt-world']);
    expect(ids(figuresOf(state, { kind: 'today' }).urgent)).toEqual(['debt-abc', 'recv-n11']);
    expect(ids(figuresOf(state, { kind: 'custom', start: '2026-07-20', end: '2026-07-25' }).urgent)).toEqual(['debt-abc']);
  });

  it('leaves overdue receivables out of the overdue sum but counts them', () => {
    const state = createDefaultState();
    state.receivables.find((r) => r.id === 'recv-n11')!.expectedDate = '2026-07-11';
    const figures = figuresOf(state);
    expect(figures.overdueCount).toBe(2);
    expect(figures.overdueMinor).toBe(1_800_000);
    expect(figures.incomingMinor).toBe(8_104_000);
  });

  it('lists completed items with zero totals under "Tamamlananlar", never an overdue one', () => {
    const state = createDefaultState();
    const debt = state.dealerDebts.find((d) => d.id === 'debt-nova')!;
    debt.payments.push({ id: 'p', date: TODAY, amountMinor: 675_000 });
    const figures = figuresOf(state, THIRTY_DAYS, 'completed');
    expect(ids(figures.outgoingRows)).toEqual(['debt-nova']);
    expect(figures.outgoingTotalMinor).toBe(0);
    expect(figures.incomingRows).toEqual([]);
    const day = figures.cashFlow.find((row) => row.date === '2026-07-16')!;
    expect(day).toEqual({ date: '2026-07-16', inflowMinor: 0, outflowMinor: 0, netMinor: 0 });
  });

  it.each([
    ['no exchangeRates member', (s: AppState) => delete (s as Partial<AppState>).exchangeRates],
    ['no USD rate', (s: AppState) => delete (s.exchangeRates as Partial<AppState['exchangeRates']>).USD],
    ['a USD rate that is text', (s: AppState) => ((s.exchangeRates.USD as { minorRate: unknown }).minorRate = '4145')],
  ])('with %s shows the TRY-only figures and a dash for the converted ones', (_, damage) => {
    const state = createDefaultState();
    damage(state);
    const figures = figuresOf(state);
    expect(figures.cardDebtMinor).toBe(8_253_000);
    expect(figures.incomingMinor).toBe(8_104_000);
    expect(formatTry(figures.outgoingMinor)).toBe('—');
    expect(formatTry(figures.dealerDebtMinor)).toBe('—');
    expect(formatTry(figures.netMinor)).toBe('—');
  });
});
