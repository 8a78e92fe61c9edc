import { describe, expect, it } from 'vitest';
import { createDefaultState } from '../state/defaultState';
import { freezeDeep } from '../state/frozen';
import type { AppState } from '../state/types';
import { deepFreeze, testState } from './testState';
import { buildTransactions, createTransactionBuilder, relativeDayLabel } from './transactions';

const TODAY = '2026-07-12';
const state = testState();
const ids = (next: AppState) => buildTransactions(next, TODAY).map((row) => row.id);

describe('buildTransactions', () => {
  it('lists the default state by day, statements before debts before receivables on one day', () => {
    const rows = buildTransactions(createDefaultState(), TODAY);
    expect(rows.map((row) => [row.date, row.id, row.status, row.amountMinor, row.currency, row.direction])).toEqual([
      ['2026-07-10', 'debt-abc', 'overdue', 1_800_000, 'TRY', 'out'],
      ['2026-07-12', 'recv-n11', 'unpaid', 2_468_000, 'TRY', 'in'],
      ['2026-07-13', 'stmt-world', 'unpaid', 4_250_000, 'TRY', 'out'],
      ['2026-07-14', 'stmt-bonus', 'minimum-paid', 2_128_000, 'TRY', 'out'],
      ['2026-07-14', 'debt-usd', 'unpaid', 10_000, 'USD', 'out'],
      ['2026-07-15', 'recv-trendyol', 'unpaid', 3_842_000, 'TRY', 'in'],
      ['2026-07-16', 'debt-nova', 'partial', 675_000, 'TRY', 'out'],
      ['2026-07-20', 'stmt-axess', 'unpaid', 1_875_000, 'TRY', 'out'],
      ['2026-07-22', 'recv-hepsi', 'unpaid', 1_794_000, 'TRY', 'in'],
      ['2026-07-24', 'debt-paket', 'unpaid', 124_000, 'EUR', 'out'],
    ]);
    expect(rows[3]).toEqual({
      id: 'stmt-bonus',
      kind: 'card',
      name: 'Bonus',
      detail: 'Garanti BBVA • 1036',
      date: '2026-07-14',
      amountMinor: 2_128_000,
      currency: 'TRY',
      direction: 'out',
      status: 'minimum-paid',
      source: 'manual',
    });
    expect(rows.map((row) => row.name).slice(0, 2)).toEqual(['ABC Tedarik', 'N11']);
    expect(rows.some((row) => 'certainty' in row)).toBe(false);
  });

  it.each<[string, (s: AppState) => AppState, string[]]>([
    ['an inactive card', (s) => ({ ...s, cards: [{ ...s.cards[0], active: false }] }), ['debt-a', 'recv-a']],
    ['a missing card', (s) => ({ ...s, cards: [] }), ['debt-a', 'recv-a']],
    ['an inactive dealer', (s) => ({ ...s, dealers: [{ ...s.dealers[0], active: false }] }), ['recv-a', 'stmt-a']],
    ['a missing dealer', (s) => ({ ...s, dealers: [] }), ['recv-a', 'stmt-a']],
    ['an inactive marketplace', (s) => ({ ...s, marketplaces: [{ ...s.marketplaces[0], active: false }] }), ['debt-a', 'stmt-a']],
    ['a missing marketplace', (s) => ({ ...s, marketplaces: [] }), ['debt-a', 'stmt-a']],
  ])('leaves out the records of %s', (_, change, expected) => {
    expect(ids(deepFreeze(change(state)))).toEqual(expected);
  });

  it('orders one day as statements, debts, receivables, each in stored order', () => {
    const day = '2026-07-20';
    const sameDay = deepFreeze({
      ...state,
      receivables: [
        { ...state.receivables[0], expectedDate: day },
        { ...state.receivables[0], id: 'recv-b', expectedDate: day },
      ],
      dealerDebts: [{ ...state.dealerDebts[0], dueDate: day }],
    });
    expect(ids(sameDay)).toEqual(['stmt-a', 'debt-a', 'recv-a', 'recv-b']);
  });

  it.each<[string | undefined, string]>([
    ['7750', 'Akbank • 7750'],
    [undefined, 'Akbank • Kart'],
  ])('describes a statement of a card with last4 %s as %s', (last4, detail) => {
    const { last4: _, ...withoutLast4 } = state.cards[0];
    const card = last4 === undefined ? withoutLast4 : { ...withoutLast4, last4 };
    expect(buildTransactions({ ...state, cards: [card] }, TODAY)[2].detail).toBe(detail);
  });

  it.each([0, -2500])('gives a receivable of %d nothing open and the status completed', (amountMinor) => {
    const rows = buildTransactions(
      { ...state, receivables: [{ ...state.receivables[0], amountMinor, collectedMinor: 0, expectedDate: '2026-01-01' }] },
      TODAY,
    );
    expect(rows.find((row) => row.id === 'recv-a')).toMatchObject({ amountMinor: 0, status: 'completed' });
  });

  it('lists a debt whose stored due day is not a day, without calling it overdue', () => {
    // A stored debt without a purchase day keeps no due day through normalisation.
    const { dueDate: _, ...withoutDueDay } = state.dealerDebts[0];
    const odd = [withoutDueDay, { ...state.dealerDebts[0], id: 'debt-b', dueDate: 20260701 }] as unknown as AppState['dealerDebts'];
    const rows = buildTransactions({ ...state, dealerDebts: odd }, TODAY);
    expect(rows.filter((row) => row.kind === 'dealer').map((row) => [row.id, row.status])).toEqual([
      ['debt-a', 'partial'],
      ['debt-b', 'partial'],
    ]);
  });

  it('keeps the other rows in day order around a record whose day is not a text, which comes last', () => {
    const dueDays = ['2026-07-10', undefined, '2026-07-01', '2026-07-05', '2026-07-15', '2026-07-20'];
    const dealerDebts = dueDays.map((dueDate, i) => ({ ...state.dealerDebts[0], id: `debt-${i}`, dueDate })) as AppState['dealerDebts'];
    const rows = buildTransactions({ ...state, statements: [], receivables: [], dealerDebts }, TODAY);
    expect(rows.map((row) => row.date)).toEqual(['2026-07-01', '2026-07-05', '2026-07-10', '2026-07-15', '2026-07-20', undefined]);
  });

  it('carries a receivable certainty as the last member of its row', () => {
    const rows = buildTransactions({ ...state, receivables: [{ ...state.receivables[0], certainty: 'estimated' }] }, TODAY);
    const row = rows.find((candidate) => candidate.id === 'recv-a')!;
    expect(Object.keys(row)).toEqual([
      'id', 'kind', 'name', 'detail', 'date', 'amountMinor', 'currency', 'direction', 'status', 'source', 'certainty',
    ]);
    expect(row.certainty).toBe('estimated');
  });
});

describe('relativeDayLabel', () => {
  it.each<[string, string]>([
    ['2026-07-12', 'Bugün'],
    ['2026-07-13', 'Yarın'],
    ['2026-07-15', '3 gün kaldı'],
    ['2026-07-11', '1 gün gecikti'],
    ['2026-07-10', '2 gün gecikti'],
    ['2026-08-12', '31 gün kaldı'],
    ['2025-07-12', '365 gün gecikti'],
    // Stored values that are not days have no distance to today.
    ['2026-7-1', '—'],
    ['yarın', '—'],
    [undefined as unknown as string, '—'],
    [20260712 as unknown as string, '—'],
  ])('%s is %s', (day, label) => {
    expect(relativeDayLabel(day, TODAY)).toBe(label);
  });
});

describe('the remembering transaction builder', () => {
  // A loaded payload is frozen only after its first frame, so its first rows are built before.
  it.each([
    ['frozen before its first rows', true],
    ['frozen after its first rows', false],
  ])('gives the rows of a state %s as buildTransactions does, and the same rows again for untouched records', (_, before) => {
    const build = createTransactionBuilder();
    const state = createDefaultState();
    if (before) freezeDeep(state);
    const first = build(state, TODAY);
    expect(first).toEqual(buildTransactions(state, TODAY));
    freezeDeep(state);

    const renamed = { ...state.cards[0], name: 'Yeni ad' };
    const next = freezeDeep({ ...state, cards: [renamed, ...state.cards.slice(1)] });
    const second = build(next, TODAY);
    expect(second).toEqual(buildTransactions(next, TODAY));
    for (const row of second) {
      const before = first.find((candidate) => candidate.id === row.id)!;
      if (row.id === 'stmt-world') expect(row).not.toBe(before);
      else expect(row).toBe(before);
    }
    expect(build(next, '2026-07-20')).toEqual(buildTransactions(next, '2026-07-20'));
  });

  it('builds anew the rows of records that are not frozen, so a change made in place shows', () => {
    const build = createTransactionBuilder();
    const state = createDefaultState();
    build(state, TODAY);
    state.statements[0].payments.push({ id: 'p', date: TODAY, amountMinor: 4_250_000 });
    expect(build(state, TODAY).find((row) => row.id === 'stmt-world')!.status).toBe('completed');
  });
});
