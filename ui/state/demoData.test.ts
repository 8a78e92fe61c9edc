import { describe, expect, it } from 'vitest';
import { addDays } from './days';
import { createDefaultState } from './defaultState';
import { clearDemoData, hasDemoData, restoreDemoData } from './demoData';
import type { AppState, CardStatement, DealerDebt, ImportedOrder, MarketplaceAlias } from './types';

const ids = (list: { id: string }[]) => list.map((r) => r.id);
const origins = (list: { id: string; origin: string }[]) => Object.fromEntries(list.map((r) => [r.id, r.origin]));

const userStatement: CardStatement = {
  id: 'stmt-mine', cardId: 'card-world', statementDate: '2026-07-28', dueDate: '2026-08-08',
  statementMinor: 100, currentMinor: 100, minimumMinor: 10, payments: [], source: 'manual', origin: 'user',
};
const userDebt: DealerDebt = {
  id: 'debt-mine', dealerId: 'dealer-nova', amountMinor: 500, currency: 'TRY', debtDate: '2026-07-01',
  termDays: 0, dueDate: '2026-07-01', description: 'Kargo', payments: [], source: 'manual', origin: 'user',
};
const order = { id: 'order-1', marketplaceId: 'market-n11' } as ImportedOrder;
const alias = { id: 'alias-1', key: 'n11', rawValue: 'N11', marketplaceId: 'market-n11' } as MarketplaceAlias;

describe('createDefaultState', () => {
  it('holds the example business with consistent days and a fresh copy each time', () => {
    const state = createDefaultState();
    expect(ids(state.cards)).toEqual(['card-world', 'card-bonus', 'card-axess']);
    expect(ids(state.receivables)).toEqual(['recv-n11', 'recv-trendyol', 'recv-hepsi']);
    expect(state.holidays.map((h) => h.date)).toEqual(['2026-07-15', '2026-08-30', '2026-10-29']);
    for (const debt of state.dealerDebts) expect(addDays(debt.debtDate, debt.termDays)).toBe(debt.dueDate);
    expect(state.dealerDebts.map((d) => d.entryRateMinor)).toEqual([undefined, undefined, 3000, 4500]);
    expect(Object.keys(state)).toEqual([
      'schemaVersion', 'cards', 'statements', 'dealers', 'dealerDebts', 'marketplaces', 'receivables',
      'holidays', 'exchangeRates', 'importedOrders', 'importBatches', 'marketplaceAliases', 'preferences',
    ]);
    const text = JSON.stringify(state);
    expect(text).not.toMatch(/null|"entryRateMinor":undefined|"certainty"/);
    expect(text.length).toBeGreaterThan(4000);
    expect(text.length).toBeLessThan(5000);

    state.statements[1].payments.push({ id: 'x', date: '2026-07-11', amountMinor: 1 });
    expect(createDefaultState().statements[1].payments).toHaveLength(1);
  });
});

describe('clearDemoData', () => {
  it('empties the demo collections of the default state and keeps holidays and rates', () => {
    const original = createDefaultState();
    const cleared = clearDemoData(original);
    expect([cleared.cards, cleared.statements, cleared.dealers, cleared.dealerDebts, cleared.marketplaces, cleared.receivables])
      .toEqual([[], [], [], [], [], []]);
    expect(cleared.holidays).toEqual(original.holidays);
    expect(cleared.exchangeRates).toEqual(original.exchangeRates);
    expect(hasDemoData(cleared)).toBe(false);
    expect(hasDemoData(original)).toBe(true);
    expect(original).toEqual(createDefaultState());
  });

  it.each<[string, (s: AppState) => void, string, Record<string, string>]>([
    ['a statement on card-world', (s) => s.statements.push(userStatement), 'cards', { 'card-world': 'user' }],
    ['a debt to dealer-nova', (s) => s.dealerDebts.push(userDebt), 'dealers', { 'dealer-nova': 'user' }],
    ['an import assigned to market-n11', (s) => { s.importedOrders.push(order); s.marketplaceAliases.push(alias); },
      'marketplaces', { 'market-n11': 'excel' }],
  ])('keeps a demo record still referred to by %s, relabelled', (_, change, collection, expected) => {
    const state = createDefaultState();
    change(state);
    const cleared = clearDemoData(state);
    expect(origins(cleared[collection as 'cards'])).toEqual(expected);
    expect(cleared.statements.every((s) => s.origin !== 'demo')).toBe(true);
    expect(cleared.dealerDebts.every((d) => d.origin !== 'demo')).toBe(true);
    expect(cleared.receivables).toEqual([]);
  });
});

describe('restoreDemoData', () => {
  it('appends the missing demo records behind the user records without touching kept ones', () => {
    const state = createDefaultState();
    state.statements.push(userStatement);
    const restored = restoreDemoData(clearDemoData(state));
    expect(ids(restored.cards)).toEqual(['card-world', 'card-bonus', 'card-axess']);
    expect(origins(restored.cards)).toEqual({ 'card-world': 'user', 'card-bonus': 'demo', 'card-axess': 'demo' });
    expect(ids(restored.statements)).toEqual(['stmt-mine', 'stmt-world', 'stmt-bonus', 'stmt-axess']);
    expect(restored.statements[1].origin).toBe('demo');
    expect(hasDemoData(restored)).toBe(true);
  });

  it('gives the default state back unchanged, and brings back a deleted card with its paid statement', () => {
    expect(restoreDemoData(createDefaultState())).toEqual(createDefaultState());

    const state = createDefaultState();
    state.cards = state.cards.filter((c) => c.id !== 'card-bonus');
    state.statements = state.statements.filter((s) => s.cardId !== 'card-bonus');
    state.holidays = [];
    const restored = restoreDemoData(state);
    expect(ids(restored.cards)).toEqual(['card-world', 'card-axess', 'card-bonus']);
    expect(restored.statements.at(-1)?.payments.map((p) => p.id)).toEqual(['pay-bonus']);
    expect(restored.holidays).toEqual([]);
  });
});

it('clears the demo data beside nulls in restored import lists, keeping a marketplace the imports name', () => {
  const state = { ...createDefaultState(), importedOrders: [null, order], marketplaceAliases: [null] } as unknown as AppState;
  const cleared = clearDemoData(state);
  expect(ids(cleared.marketplaces)).toEqual(['market-n11']);
  expect(cleared.importedOrders).toEqual([null, order]);
});
