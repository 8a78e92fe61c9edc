import { describe, expect, it } from 'vitest';
import { createDefaultState } from '../../state/defaultState';
import type { AppState, DealerDebt } from '../../state/types';
import { rateTableOf } from '../../engine';
import { debtFigures, differenceLine, fxModifier, fxTotals, signOf } from './dealerFigures';

const debt = (id: string, changes: Partial<DealerDebt>): DealerDebt => ({
  id,
  dealerId: 'dealer-abc',
  amountMinor: 10_000,
  currency: 'USD',
  debtDate: '2026-06-01',
  termDays: 30,
  dueDate: '2026-07-01',
  description: id,
  payments: [],
  source: 'manual',
  origin: 'user',
  ...changes,
});

function withDebts(...dealerDebts: DealerDebt[]): AppState {
  return { ...createDefaultState(), dealerDebts };
}

describe('dealer debts', () => {
  it('values a USD debt at its entry rate and today’s, on the whole amount even when paid', () => {
    const state = withDebts(
      debt('loss', { entryRateMinor: 3_000, payments: [{ id: 'p', date: '2026-06-10', amountMinor: 10_000 }] }),
    );
    const [row] = debtFigures(state, rateTableOf(state), '2026-07-12');
    expect(row.fx).toEqual({
      entryTryMinor: 300_000,
      currentTryMinor: 414_500,
      differenceMinor: 114_500,
      entryRateMinor: 3_000,
      currentRateMinor: 4_145,
    });
    expect(row).toMatchObject({ remainingMinor: 0, status: 'completed' });
  });

  it('uses today’s rate on both sides of a debt without an entry rate', () => {
    const state = withDebts(debt('none', { currency: 'EUR' }));
    const [row] = debtFigures(state, rateTableOf(state), '2026-07-12');
    expect(row.fx).toMatchObject({ entryRateMinor: 4_820, currentRateMinor: 4_820, differenceMinor: 0 });
  });

  it('leaves out a debt of a dealer that no longer exists, but keeps it in the totals', () => {
    const state = withDebts(debt('kept', { entryRateMinor: 4_000 }), debt('orphan', { dealerId: 'gone', entryRateMinor: 4_000 }));
    const rates = rateTableOf(state);
    expect(debtFigures(state, rates, '2026-07-12').map((row) => row.debt.id)).toEqual(['kept']);
    expect(fxTotals(state.dealerDebts, rates)).toEqual({
      count: 2,
      entryTryMinor: 800_000,
      currentTryMinor: 829_000,
      differenceMinor: 29_000,
    });
  });

  it('sums to no difference when a loss and a gain cancel, and TRY debts count nothing', () => {
    const state = withDebts(
      debt('loss', { entryRateMinor: 4_045 }),
      debt('gain', { entryRateMinor: 4_245 }),
      debt('lira', { currency: 'TRY' }),
    );
    const totals = fxTotals(state.dealerDebts, rateTableOf(state));
    expect(totals).toMatchObject({ count: 2, differenceMinor: 0 });
    expect(fxModifier('dealer-fx-summary', totals.differenceMinor)).toBe('dealer-fx-summary');
  });

  it('shows no figure, rather than a wrong one, when a rate is missing', () => {
    const state = withDebts(debt('usd', { entryRateMinor: 3_000 }));
    delete (state.exchangeRates as Partial<AppState['exchangeRates']>).USD;
    const [row] = debtFigures(state, rateTableOf(state), '2026-07-12');
    expect(row.fx?.currentTryMinor).toBeNaN();
    expect(fxModifier('dealer-fx', row.fx!.differenceMinor)).toBe('dealer-fx');
    expect(differenceLine(row.fx!.differenceMinor)).toBe('—');
  });

  it.each([
    [114_500, '+', 'dealer-fx dealer-fx--loss', '+₺1.145,00 · kur zararı'],
    [-1, '−', 'dealer-fx dealer-fx--gain', '−₺0,01 · kur kazancı'],
    [0, '', 'dealer-fx', '₺0,00 · fark yok'],
  ])('a difference of %i has the sign %j, the classes %j and reads %j', (difference, sign, classes, line) => {
    expect(signOf(difference)).toBe(sign);
    expect(fxModifier('dealer-fx', difference)).toBe(classes);
    expect(differenceLine(difference)).toBe(line);
  });
});
