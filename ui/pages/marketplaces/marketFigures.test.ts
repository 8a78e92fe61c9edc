import { describe, expect, it } from 'vitest';
import { createDefaultState } from '../../state/defaultState';
import type { AppState, ImportBatch, ImportedOrder, Receivable } from '../../state/types';
import { rateTableOf } from '../../engine';
import { ledgerRows, marketFigures, orderInsights, shiftLabel } from './marketFigures';

const receivable = (id: string, changes: Partial<Receivable>): Receivable => ({
  id,
  marketplaceId: 'market-n11',
  expectedDate: '2026-07-20',
  amountMinor: 100_000,
  currency: 'TRY',
  collectedMinor: 0,
  collections: [],
  source: 'manual',
  description: id,
  origin: 'user',
  ...changes,
});

const order = (id: string, amountMinor: number): ImportedOrder => ({
  id,
  externalRef: id,
  marketplaceId: 'market-n11',
  marketplaceKey: 'n11',
  amountMinor,
  baseDate: '2026-07-01',
  expectedDate: '2026-07-10',
  importBatchId: 'b',
  sourceRow: 2,
});

const batch = (id: string, importedAt: string): ImportBatch => ({ id, fileName: id, importedAt, orderCount: 1, totalMinor: 1 });

describe('marketplace figures', () => {
  it('sums what is still expected in TRY and counts every payout, collected ones too', () => {
    const state: AppState = {
      ...createDefaultState(),
      receivables: [
        receivable('try', { collectedMinor: 40_000 }),
        receivable('usd', { currency: 'USD', amountMinor: 10_000 }),
        receivable('done', { collectedMinor: 100_000 }),
        receivable('orphan', { marketplaceId: 'gone' }),
      ],
    };
    const n11 = marketFigures(state, rateTableOf(state)).find((row) => row.marketplace.id === 'market-n11');
    expect(n11).toMatchObject({ expectedMinor: 60_000 + 414_500, payoutCount: 3 });
    expect(ledgerRows(state, '2026-07-12').map((row) => [row.receivable.id, row.remainingMinor, row.status])).toEqual([
      ['try', 60_000, 'partial'],
      ['usd', 10_000, 'unpaid'],
      ['done', 0, 'completed'],
    ]);
  });

  it('rounds the average order half up and takes the latest import, the first stored among equals', () => {
    const state: AppState = {
      ...createDefaultState(),
      importedOrders: [order('a', 500), order('b', 501)],
      importBatches: [
        batch('early', '2026-07-01T08:00:00.000Z'),
        batch('late', '2026-07-09T21:30:00.000Z'),
        batch('same', '2026-07-09T21:30:00.000Z'),
      ],
    };
    expect(orderInsights(state)).toEqual({ count: 2, totalMinor: 1001, averageMinor: 501, lastImportDay: '09 Tem 2026' });
  });

  // The largest amounts an order may hold: their total passes 2^53 or their mean lies just past 2^52.
  it.each([
    [[2 ** 52 + 1], 2 ** 52 + 1],
    [[2 ** 52, 2 ** 52 + 1], 2 ** 52 + 1],
    [[Number.MAX_SAFE_INTEGER, Number.MAX_SAFE_INTEGER, Number.MAX_SAFE_INTEGER], Number.MAX_SAFE_INTEGER],
    [[-3, 0], -1],
  ])('averages the orders %j exactly: %d', (amounts, average) => {
    const state: AppState = { ...createDefaultState(), importedOrders: amounts.map((amount, i) => order(`o${i}`, amount)) };
    expect(orderInsights(state).averageMinor).toBe(average);
  });

  it('counts the orders and batches it can read beside nulls in restored lists', () => {
    const state = { ...createDefaultState(), importedOrders: [null, order('a', 500)], importBatches: [null, batch('b', '2026-07-09T21:30:00.000Z')] } as unknown as AppState;
    expect(orderInsights(state)).toEqual({ count: 1, totalMinor: 500, averageMinor: 500, lastImportDay: '09 Tem 2026' });
  });

  it('shows a dash for the last import when the orders have no batch', () => {
    const state: AppState = { ...createDefaultState(), importedOrders: [order('a', 500)] };
    expect(orderInsights(state).lastImportDay).toBe('—');
  });

  it.each([
    ['same-day-next-week', 'Sonraki hafta'],
    ['next-business-day', 'Sonraki iş günü'],
    ['next-monday', 'Sonraki pazartesiye taşı'],
    ['sideways', '—'],
  ] as const)('the shift %s reads %j', (strategy, label) => {
    expect(shiftLabel(strategy as never)).toBe(label);
  });
});
