import { describe, expect, it } from 'vitest';
import { createDefaultState } from '../state/defaultState';
import type { AppState, Marketplace } from '../state/types';
import { applyOrderImport, type ImportMapping } from './applyOrderImport';
import { channelsOf, chooseMarketplace, defaultImportMapping, importFigures, initialRules, waitingDaysOf } from './importRules';
import type { ParsedOrder } from './orderRows';

const market = (id: string, name: string, paymentWeekday = 4, waitingDays = 10): Marketplace => ({
  id, name, active: false, paymentWeekday, waitingDays, shiftStrategy: 'previous-business-day', origin: 'user',
});

const state: AppState = {
  ...createDefaultState(),
  marketplaces: [market('m-ty', 'Trendyol'), market('m-hb', 'Hepsiburada', 1, 3)],
  marketplaceAliases: [
    { id: 'a-1', key: 'hb', rawValue: 'HB', marketplaceId: 'm-hb' },
    { id: 'a-2', key: 'trendyol', rawValue: 'Trendyol', marketplaceId: 'm-hb' },
    { id: 'a-3', key: 'eski', rawValue: 'Eski', marketplaceId: 'm-gone' },
  ],
};

const order = (ref: string, raw: string, days: Partial<ParsedOrder> = {}, amountMinor = 100): ParsedOrder => ({
  externalRef: ref, rawMarketplace: raw, marketplaceKey: raw.toLocaleLowerCase('tr-TR'), amountMinor, orderDate: '2026-07-01', sourceRow: 2, ...days,
});

describe('defaultImportMapping', () => {
  const fromMarketplace = (id: string, name: string, paymentWeekday: number, waitingDays: number): ImportMapping => ({
    marketplaceId: id, marketplaceName: name, baseDateField: 'orderDate', paymentWeekday, waitingDays, shiftStrategy: 'previous-business-day',
  });
  const fresh = (key: string, raw: string): ImportMapping => ({
    marketplaceId: `new:${key}`, marketplaceName: raw, baseDateField: 'orderDate', paymentWeekday: 2, waitingDays: 7, shiftStrategy: 'next-business-day',
  });

  it.each<[string, string, ImportMapping]>([
    ['hb', 'HB', fromMarketplace('m-hb', 'Hepsiburada', 1, 3)], // through the alias
    ['trendyol', 'Trendyol', fromMarketplace('m-hb', 'Hepsiburada', 1, 3)], // the alias wins over the name
    ['hepsiburada', 'HEPSİBURADA', fromMarketplace('m-hb', 'Hepsiburada', 1, 3)], // by name, inactive too
    ['eski', 'Eski', fresh('eski', 'Eski')], // the alias's marketplace is gone: the name is not consulted
    ['n11', 'N11', fresh('n11', 'N11')],
    ['__proto__', '__proto__', fresh('__proto__', '__proto__')],
  ])('key %j', (key, raw, rule) => {
    expect(defaultImportMapping(state, key, raw)).toEqual(rule);
  });
});

describe('a stored marketplace a restored file holds oddly', () => {
  const trendyolOrder = order('A-1', 'Trendyol'); // ordered Wednesday 2026-07-01
  const importWith = (marketplace: Record<string, unknown>) => {
    const stored = { ...market('m-ty', 'Trendyol', 2, 7), shiftStrategy: 'none', ...marketplace } as unknown as Marketplace;
    const restored: AppState = { ...state, marketplaces: [stored], marketplaceAliases: [], receivables: [], importedOrders: [] };
    return applyOrderImport(restored, [trendyolOrder], initialRules(restored, [trendyolOrder]), 'liste.xlsx', '2026-07-12T07:00:00.000Z');
  };

  it.each<[string, Record<string, unknown>, string]>([
    ['a sound rule', {}, '2026-07-14'],
    ['waiting days as a text of digits', { waitingDays: '7' }, '2026-07-14'],
    ['a weekday as a text of digits', { paymentWeekday: '4' }, '2026-07-09'],
    // What cannot be read as a payout rule is the one a new marketplace starts with: Tuesday, 7 days later.
    ['no weekday', { paymentWeekday: undefined }, '2026-07-14'],
    ['a weekday below Sunday', { paymentWeekday: -10 }, '2026-07-14'],
    ['a weekday past Saturday', { paymentWeekday: 12 }, '2026-07-14'],
    ['negative waiting days', { waitingDays: -30, paymentWeekday: 3 }, '2026-07-08'],
    ['waiting days of no number', { waitingDays: 'bir hafta', paymentWeekday: 3 }, '2026-07-08'],
  ])('%s: the orders take their payout day from it', (_, marketplace, expectedDate) => {
    const { state: next, summary } = importWith(marketplace);
    expect(summary).toMatchObject({ importedOrders: 1, skippedOrders: 0 });
    expect(next.importedOrders.at(-1)).toMatchObject({ marketplaceId: 'm-ty', expectedDate });
  });

  it('imports the orders under a marketplace whose identifier a restored file holds as a number', () => {
    const { state: next, summary } = importWith({ id: 7 });
    expect(summary.importedOrders).toBe(1);
    expect(next.importedOrders.at(-1)?.marketplaceId).toBe(7);
    expect(next.marketplaces).toHaveLength(1);
  });

  it.each([5, null, { tr: 'Trendyol' }])('a name of %j matches no key, and the import still reads its list', (name) => {
    const { state: next, summary } = importWith({ name });
    expect(summary.importedOrders).toBe(1);
    expect(next.importedOrders.at(-1)?.marketplaceId).not.toBe('m-ty');
    expect(next.marketplaces.at(-1)?.name).toBe('Trendyol');
  });
});

// A restored payload's import lists are not examined: a null may stand among them.
it('finds a marketplace through its alias beside a null in a restored alias list', () => {
  const restored = { ...state, marketplaceAliases: [null, ...state.marketplaceAliases] } as unknown as AppState;
  expect(initialRules(restored, [order('1', 'HB')]).get('hb')?.marketplaceId).toBe('m-hb');
});

describe('rule changes', () => {
  const channel = { key: 'n11', rawText: 'n11', orderCount: 2 };
  const start = defaultImportMapping(state, 'n11', 'N11');

  it('takes an existing marketplace with its payout rule, and keeps that rule when switched back to a new one', () => {
    const chosen = chooseMarketplace({ ...start, manualDate: '2026-07-01', baseDateField: 'manual' }, 'm-hb', channel, state);
    expect(chosen).toEqual({
      marketplaceId: 'm-hb', marketplaceName: 'Hepsiburada', baseDateField: 'manual', manualDate: '2026-07-01',
      paymentWeekday: 1, waitingDays: 3, shiftStrategy: 'previous-business-day',
    });
    expect(chooseMarketplace(chosen, 'new:n11', channel, state)).toEqual({ ...chosen, marketplaceId: 'new:n11', marketplaceName: 'n11' });
  });

  it.each([
    ['7.5', 7],
    ['-3', 0],
    ['', 0],
    ['12', 12],
    ['abc', 0],
  ])('waiting days typed as %j are %i', (text, days) => {
    expect(waitingDaysOf(text)).toBe(days);
  });
});

describe('channels, figures and the blocked count', () => {
  const orders = [
    order('1', 'Trendyol', { deliveryDate: '2026-07-03' }, 101),
    order('2', 'N11', {}, 100),
    order('3', 'TRENDYOL', {}, 100),
    order('4', 'Trendyol', {}, 100),
    order('5', 'trendyol', { deliveryDate: '2026-07-04' }, 100),
    order('6', 'Trendyol', {}, 100),
  ];

  it('lists each key once, with its last raw text; the rule is named after its first', () => {
    expect(channelsOf(orders)).toEqual([
      { key: 'trendyol', rawText: 'Trendyol', orderCount: 5 },
      { key: 'n11', rawText: 'N11', orderCount: 1 },
    ]);
    const rules = initialRules({ ...state, marketplaces: [], marketplaceAliases: [] }, orders);
    expect(rules.get('trendyol')?.marketplaceName).toBe('Trendyol');
    expect(initialRules({ ...state, marketplaces: [], marketplaceAliases: [] }, orders.slice(2)).get('trendyol')?.marketplaceName).toBe('TRENDYOL');
  });

  const rules = (trendyol: Partial<ImportMapping>) =>
    new Map([
      ['trendyol', { ...defaultImportMapping(state, 'trendyol', 'Trendyol'), ...trendyol }],
      ['n11', defaultImportMapping(state, 'n11', 'N11')],
    ]);

  it.each<[string, Partial<ImportMapping>, number, number | undefined]>([
    ['order days all there', {}, 0, undefined],
    ['delivery days missing in 3 of 5', { baseDateField: 'deliveryDate' }, 3, 3],
    ['a manual base without a day', { baseDateField: 'manual' }, 5, undefined],
    ['a manual base with an empty day', { baseDateField: 'manual', manualDate: '' }, 5, undefined],
    ['a manual base with a day', { baseDateField: 'addedDate', manualDate: '2026-07-01' }, 5, 5],
    ['a manual base with a day', { baseDateField: 'manual', manualDate: '2026-07-01' }, 0, undefined],
  ])('%s: %i blocked', (_, trendyol, blocked, missing) => {
    const figures = importFigures(orders, rules(trendyol));
    expect(figures.blockedCount).toBe(blocked);
    expect(figures.missingDays.get('trendyol')).toBe(missing);
  });

  it('counts an order without a rule as blocked, and averages with halves upward', () => {
    const figures = importFigures([order('1', 'A', {}, 1), order('2', 'B', {}, 2)], new Map([['a', defaultImportMapping(state, 'a', 'A')]]));
    expect(figures).toMatchObject({ totalMinor: 3, averageMinor: 2, blockedCount: 1 });
    expect(importFigures([order('1', 'A', {}, -3), order('2', 'A', {}, 0)], new Map()).averageMinor).toBe(-1);
    expect(importFigures([], new Map()).averageMinor).toBe(0);
  });

  // The largest amounts an order may hold: their total passes 2^53 or their mean lies just past 2^52.
  it.each([
    [[2 ** 52 + 1], 2 ** 52 + 1],
    [[2 ** 52, 2 ** 52 + 1], 2 ** 52 + 1],
    [[Number.MAX_SAFE_INTEGER, Number.MAX_SAFE_INTEGER, Number.MAX_SAFE_INTEGER], Number.MAX_SAFE_INTEGER],
  ])('averages the orders %j exactly: %d', (amounts, average) => {
    const orders = amounts.map((amount, i) => order(String(i), 'A', {}, amount));
    expect(importFigures(orders, new Map()).averageMinor).toBe(average);
  });
});
