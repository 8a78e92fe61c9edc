import { describe, expect, it } from 'vitest';
import { createDefaultState } from '../state/defaultState';
import type { AppState, Marketplace } from '../state/types';
import { deepFreeze } from '../engine/testState';
import { applyOrderImport, resolveBaseDate, type ImportMapping } from './applyOrderImport';
import type { ParsedOrder } from './orderRows';

const AT = '2026-07-12T07:00:00.000Z';

function stateWith(extra: Partial<AppState> = {}): AppState {
  return deepFreeze({
    ...createDefaultState(),
    marketplaces: [],
    receivables: [],
    importedOrders: [],
    importBatches: [],
    marketplaceAliases: [],
    holidays: [{ id: 'holiday-1', date: '2026-07-15', name: 'Demokrasi Günü', kind: 'official' }],
    ...extra,
  });
}

const order = (externalRef: string, amountMinor: number, orderDate: string | undefined, rawMarketplace = 'Trendyol', sourceRow = 2): ParsedOrder => ({
  externalRef,
  rawMarketplace,
  marketplaceKey: rawMarketplace.toLocaleLowerCase('tr-TR'),
  amountMinor,
  ...(orderDate && { orderDate }),
  sourceRow,
});

const newRule = (key: string, name: string, extra: Partial<ImportMapping> = {}): ImportMapping => ({
  marketplaceId: `new:${key}`,
  marketplaceName: name,
  baseDateField: 'orderDate',
  paymentWeekday: 2,
  waitingDays: 7,
  shiftStrategy: 'next-business-day',
  ...extra,
});

const market = (id: string, name: string): Marketplace => ({
  id,
  name,
  active: true,
  paymentWeekday: 5,
  waitingDays: 3,
  shiftStrategy: 'none',
  origin: 'user',
});

describe('applyOrderImport', () => {
  const workbook = [
    order('A-1', 10000, '2026-07-01', 'Trendyol', 2),
    order('A-2', 5000, '2026-07-07', 'Trendyol', 3),
    order('A-3', 8000, '2026-07-08', 'Trendyol', 4),
    order('A-1', 10000, '2026-07-01', 'Trendyol', 5),
  ];
  const rules = new Map([['trendyol', newRule('trendyol', 'Trendyol')]]);

  it('imports the worked example: one marketplace, one alias, two receivables, one duplicate', () => {
    const before = stateWith();
    const { state, summary } = applyOrderImport(before, workbook, rules, 'Sipariş Listesi.xlsx', AT);

    expect(summary).toEqual({ importedOrders: 3, duplicateOrders: 1, skippedOrders: 0, totalMinor: 23000 });
    expect(state.marketplaces).toEqual([
      { id: expect.stringMatching(/^market-/), name: 'Trendyol', active: true, paymentWeekday: 2, waitingDays: 7, shiftStrategy: 'next-business-day', origin: 'excel' },
    ]);
    const marketplaceId = state.marketplaces[0].id;
    expect(state.marketplaceAliases).toEqual([{ id: expect.stringMatching(/^alias-/), key: 'trendyol', rawValue: 'Trendyol', marketplaceId }]);

    const batchId = state.importBatches[0].id;
    expect(batchId).toMatch(/^batch-/);
    expect(state.importBatches).toEqual([{ id: batchId, fileName: 'Sipariş Listesi.xlsx', importedAt: AT, orderCount: 3, totalMinor: 23000 }]);
    expect(state.importedOrders.map((o) => [o.externalRef, o.baseDate, o.expectedDate, o.sourceRow])).toEqual([
      ['A-1', '2026-07-01', '2026-07-14', 2],
      ['A-2', '2026-07-07', '2026-07-14', 3],
      ['A-3', '2026-07-08', '2026-07-21', 4],
    ]);
    expect(Object.keys(state.importedOrders[0])).toEqual([
      'id', 'externalRef', 'marketplaceId', 'marketplaceKey', 'amountMinor', 'orderDate', 'baseDate', 'expectedDate', 'importBatchId', 'sourceRow',
    ]);
    expect(state.receivables).toEqual([
      {
        id: expect.stringMatching(/^recv-/), marketplaceId, expectedDate: '2026-07-14', amountMinor: 15000, currency: 'TRY',
        collectedMinor: 0, collections: [], source: 'excel', description: '2 sipariş • Excel aktarımı', certainty: 'estimated',
        orderCount: 2, importBatchId: batchId, origin: 'excel',
      },
      expect.objectContaining({ expectedDate: '2026-07-21', amountMinor: 8000, orderCount: 1, description: '1 sipariş • Excel aktarımı' }),
    ]);
  });

  it('adds nothing when the same workbook is imported again', () => {
    const first = applyOrderImport(stateWith(), workbook, rules, 'a.xlsx', AT).state;
    const again = applyOrderImport(deepFreeze(first), workbook, rules, 'a.xlsx', AT);
    expect(again.summary).toEqual({ importedOrders: 0, duplicateOrders: 4, skippedOrders: 0, totalMinor: 0 });
    expect(again.state).toEqual(first);
  });

  it('skips an order without its base day, then adds a later row with the same reference', () => {
    const { state, summary } = applyOrderImport(
      stateWith(),
      [order('B-1', 100, undefined, 'N11'), order('B-1', 200, '2026-07-01', 'N11'), order('B-2', 300, '2026-07-01', 'Yok')],
      new Map([['n11', newRule('n11', 'N11')]]),
      'b.xlsx',
      AT,
    );
    expect(summary).toEqual({ importedOrders: 1, duplicateOrders: 0, skippedOrders: 2, totalMinor: 200 });
    expect(state.importedOrders.map((o) => [o.externalRef, o.amountMinor])).toEqual([['B-1', 200]]);
    expect(state.marketplaces.map((m) => m.name)).toEqual(['N11']); // none for the key without a rule
  });

  it('groups two keys that name one marketplace, keeps an old alias and never writes the rule back', () => {
    const existing = market('market-h', 'Hepsiburada');
    const before = stateWith({
      marketplaces: [existing, market('market-x', 'Başka')],
      marketplaceAliases: [{ id: 'alias-old', key: 'hb', rawValue: 'HB', marketplaceId: 'market-x' }],
    });
    const rule = { ...newRule('x', 'x'), marketplaceId: 'market-h', marketplaceName: 'Hepsiburada' };
    const { state } = applyOrderImport(
      before,
      [order('H-1', 100, '2026-07-01', 'Hepsiburada'), order('H-2', 50, '2026-07-02', 'HB')],
      new Map([['hepsiburada', rule], ['hb', rule]]),
      'h.xlsx',
      AT,
    );
    expect(state.receivables).toMatchObject([{ marketplaceId: 'market-h', expectedDate: '2026-07-14', amountMinor: 150, orderCount: 2 }]);
    expect(state.marketplaces).toEqual(before.marketplaces);
    expect(state.marketplaceAliases.map((a) => [a.key, a.marketplaceId])).toEqual([['hb', 'market-x'], ['hepsiburada', 'market-h']]);
  });

  it('sends a "new:" rule to the marketplace of that name, and keeps "__proto__" an ordinary key', () => {
    const before = stateWith({ marketplaces: [market('market-t', ' TRENDYOL ')] });
    const { state } = applyOrderImport(
      before,
      [order('T-1', 100, '2026-07-01', 'trendyol'), order('P-1', 0, '2026-07-01', '__proto__'), order('P-2', -40, '2026-07-01', '__proto__')],
      new Map([['trendyol', newRule('trendyol', 'trendyol')], ['__proto__', newRule('__proto__', '__proto__')]]),
      'p.xlsx',
      AT,
    );
    expect(state.marketplaces.map((m) => m.name)).toEqual([' TRENDYOL ', '__proto__']);
    expect(state.importedOrders[0].marketplaceId).toBe('market-t');
    expect(state.receivables.map((r) => r.amountMinor)).toEqual([100, -40]);
  });

  it('imports into a payload without a holiday list as if it had none', () => {
    const { state, summary } = applyOrderImport(stateWith({ holidays: undefined }), workbook, rules, 'siparis.xlsx', AT);
    expect(summary.importedOrders).toBe(3);
    expect(state.receivables.map((r) => [r.expectedDate, r.amountMinor])).toEqual([['2026-07-14', 15000], ['2026-07-21', 8000]]);
  });

  it('imports into a payload whose holiday list holds a null, keeping its holidays', () => {
    const holidays = [null, { id: 'holiday-2', date: '2026-07-21', name: 'Sayım', kind: 'custom' }] as unknown as AppState['holidays'];
    const { state, summary } = applyOrderImport(stateWith({ holidays }), workbook, rules, 'siparis.xlsx', AT);
    expect(summary.importedOrders).toBe(3);
    expect(state.receivables.map((r) => r.expectedDate)).toEqual(['2026-07-14', '2026-07-22']);
  });

  it('skips an order whose payout day would pass the year 9999', () => {
    const { summary, state } = applyOrderImport(stateWith(), [order('Z-1', 1, '9999-12-30')], rules, 'z.xlsx', AT);
    expect(summary.skippedOrders).toBe(1);
    expect(state.importBatches).toEqual([]);
  });
});

describe('resolveBaseDate', () => {
  const o = { ...order('R', 1, '2026-07-01'), deliveryDate: '2026-07-05' };
  it.each<[Partial<ImportMapping>, string | undefined]>([
    [{ baseDateField: 'orderDate' }, '2026-07-01'],
    [{ baseDateField: 'deliveryDate' }, '2026-07-05'],
    [{ baseDateField: 'addedDate' }, undefined],
    [{ baseDateField: 'manual', manualDate: '2026-08-01' }, '2026-08-01'],
    [{ baseDateField: 'manual', manualDate: '' }, undefined],
    [{ baseDateField: 'manual' }, undefined],
    [{ baseDateField: 'manual', manualDate: '20260-08-01' }, undefined],
  ])('%j gives %j', (rule, day) => {
    expect(resolveBaseDate(o, newRule('k', 'k', rule))).toBe(day);
  });
});

it('counts an order imported before as a duplicate beside a null in a restored order list, and keeps the list as it was', () => {
  const earlier = { id: 'order-0', externalRef: 'A-1', marketplaceId: 'm', marketplaceKey: 'trendyol', amountMinor: 1, baseDate: '2026-07-01', expectedDate: '2026-07-14', importBatchId: 'b', sourceRow: 2 };
  const state = stateWith({ importedOrders: [null, earlier] as unknown as AppState['importedOrders'] });
  const rules = new Map([['trendyol', newRule('trendyol', 'Trendyol')]]);
  const { state: next, summary } = applyOrderImport(state, [order('A-1', 100, '2026-07-01'), order('A-2', 100, '2026-07-01')], rules, 'liste.xlsx', AT);
  expect(summary).toMatchObject({ importedOrders: 1, duplicateOrders: 1 });
  expect(next.importedOrders.slice(0, 2)).toEqual([null, earlier]);
});
