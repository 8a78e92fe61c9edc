import { describe, expect, it } from 'vitest';
import { addPayment, deleteRecord } from '../engine/changeRecords';
import { clearDemoData, restoreDemoData } from './demoData';
import { createDefaultState } from './defaultState';
import { freezeDeep } from './frozen';
import { withOnboardingCompleted } from './preferences';
import { addHoliday, setExchangeRate } from './settingsEdits';
import type { AppState, ImportedOrder } from './types';

const order: ImportedOrder = {
  id: 'order-1', externalRef: 'TY-1', marketplaceId: 'market-trendyol', marketplaceKey: 'trendyol', amountMinor: 1000,
  baseDate: '2026-07-01', expectedDate: '2026-07-14', importBatchId: 'batch-1', sourceRow: 2,
};

describe('changes made on a frozen state', () => {
  it.each<[string, (state: AppState) => AppState]>([
    ['a payment', (state) => addPayment(state, { kind: 'receivable', id: 'recv-n11', amountMinor: 100, date: '2026-07-12' })],
    ['a deletion', (state) => deleteRecord(state, { kind: 'card', id: 'card-world' })],
    ['clearing the demo data', clearDemoData],
    ['restoring it', (state) => restoreDemoData(clearDemoData(state))],
    ['a holiday', (state) => addHoliday(state, { date: '2026-12-31', name: 'Yılsonu', kind: 'custom' })],
    ['an exchange rate', (state) => setExchangeRate(state, 'USD', 4200, '2026-07-12T07:00:00.000Z')],
    ["the tour's end", (state) => withOnboardingCompleted(state, true)],
  ])('leave it as it was and share the imported orders: %s', (_, change) => {
    const state = freezeDeep({ ...createDefaultState(), importedOrders: [order] });
    const before = JSON.stringify(state);
    const next = change(state);
    expect(JSON.stringify(state)).toBe(before);
    expect(JSON.stringify(next)).not.toBe(before);
    expect(next.importedOrders).toBe(state.importedOrders);
  });
});
