import { describe, expect, it } from 'vitest';
import { createDefaultState } from './defaultState';
import { normalizeState } from './normalize';
import { parseJson } from './safeJson';

type Loose = Record<string, unknown>;

/** A small payload of an old version: only what version 1 already had. */
function oldPayload(extra: Loose = {}): Loose {
  return { schemaVersion: 1, cards: [], statements: [], ...extra };
}

describe('normalizeState refusals', () => {
  it.each<[string, unknown]>([
    ['null', null],
    ['a number', 5],
    ['a text', '{}'],
    ['a list', [{ cards: [] }]],
    ['a later schema version', { ...oldPayload(), schemaVersion: 6 }],
    ['schema version 0', { ...oldPayload(), schemaVersion: 0 }],
    ['a schema version text', { ...oldPayload(), schemaVersion: '5' }],
    ['no schema version', { cards: [], statements: [] }],
    ['no cards', { schemaVersion: 5, statements: [] }],
    ['statements as an object', oldPayload({ statements: {} })],
    ['receivables as an object', oldPayload({ receivables: {} })],
    ['a null card', oldPayload({ cards: [null] })],
    ['a null dealer', oldPayload({ dealers: [null] })],
    ['a number for a card', oldPayload({ cards: [7] })],
  ])('refuses %s', (_, value) => {
    expect(normalizeState(value)).toBeUndefined();
  });
});

describe('normalizeState of old payloads', () => {
  it('accepts a payload without the optional lists and fills in every later member', () => {
    const state = normalizeState(oldPayload({ dealers: null }))!;
    expect(state).toEqual({
      schemaVersion: 5, cards: [], statements: [], dealers: [], dealerDebts: [], marketplaces: [], receivables: [],
      importedOrders: [], importBatches: [], marketplaceAliases: [],
      preferences: { onboardingVersion: 1, onboardingCompleted: false },
    });
  });

  it.each<[string, string, Loose, string]>([
    ['a card with a demo id', 'cards', { id: 'card-world' }, 'demo'],
    ['a dealer with a card demo id', 'dealers', { id: 'card-world' }, 'user'],
    ['a dealer with its own demo id', 'dealers', { id: 'dealer-abc' }, 'demo'],
    ['an imported receivable', 'receivables', { id: 'recv-x', source: 'excel' }, 'excel'],
    ['a marketplace made by an import', 'marketplaces', { id: 'market-x', source: 'excel' }, 'excel'],
    ['a marketplace without source', 'marketplaces', { id: 'market-x' }, 'user'],
    ['a record with an unknown origin', 'statements', { id: 'stmt-world', origin: 'legacy' }, 'demo'],
    ['a demo id that the user owns', 'cards', { id: 'card-world', origin: 'user' }, 'user'],
    ['a record with origin excel', 'dealerDebts', { id: 'debt-abc', origin: 'excel', dueDate: '2026-07-01', termDays: 1 }, 'excel'],
  ])('gives %s its origin', (_, collection, record, origin) => {
    const state = normalizeState(oldPayload({ [collection]: [record] })) as unknown as Record<string, Loose[]>;
    expect(state[collection][0].origin).toBe(origin);
  });

  it('carries an old collected total over as one collection', () => {
    const state = normalizeState(oldPayload({
      receivables: [
        { id: 'recv-a', expectedDate: '2026-07-12', collectedMinor: 150_000 },
        { id: 'recv-b', expectedDate: '2026-07-13', collectedMinor: 0 },
        { id: 'recv-c', collectedMinor: 9, collections: [] },
      ],
    }))!;
    expect(state.receivables.map((r) => r.collections)).toEqual([
      [{ id: 'legacy-collection-recv-a', date: '2026-07-12', amountMinor: 150_000, note: 'Önceki sürümden taşınan tahsilat toplamı' }],
      [],
      [],
    ]);
    expect(state.receivables[0].collectedMinor).toBe(150_000);
  });

  const ABSENT = Symbol('absent');
  it.each<[string, Loose, Loose]>([
    ['a missing term', { debtDate: '2026-06-14', dueDate: '2026-07-14' }, { termDays: 30, dueDate: '2026-07-14' }],
    ['a due day before the debt day', { debtDate: '2026-07-14', dueDate: '2026-07-01' }, { termDays: 0, dueDate: '2026-07-01' }],
    ['a term given as text', { debtDate: '2026-07-01', dueDate: '2026-07-08', termDays: '30' }, { termDays: 7 }],
    ['no valid due day', { debtDate: '2026-07-01', dueDate: '8 Temmuz' }, { termDays: 30, dueDate: '2026-07-01' }],
    ['a kept term', { debtDate: '2026-07-01', dueDate: '2026-07-08', termDays: 45 }, { termDays: 45, dueDate: '2026-07-08' }],
    ['a null entry rate', { entryRateMinor: null }, { entryRateMinor: ABSENT }],
    ['a text entry rate', { entryRateMinor: '3000' }, { entryRateMinor: ABSENT }],
    ['a kept entry rate', { entryRateMinor: 3000 }, { entryRateMinor: 3000 }],
  ])('repairs a debt with %s', (_, debt, expected) => {
    const normalized = normalizeState(oldPayload({ dealerDebts: [{ id: 'debt-x', ...debt }] }))!.dealerDebts[0] as unknown as Loose;
    for (const [key, value] of Object.entries(expected)) {
      if (value === ABSENT) expect(key in normalized).toBe(false);
      else expect(normalized[key]).toEqual(value);
    }
  });

  it.each<[string, unknown, Loose]>([
    ['texts', { onboardingVersion: '2', onboardingCompleted: 'true', extra: 1 }, { onboardingVersion: 2, onboardingCompleted: false }],
    ['true as version', { onboardingVersion: true, onboardingCompleted: true }, { onboardingVersion: 1, onboardingCompleted: true }],
    ['version 0', { onboardingVersion: 0 }, { onboardingVersion: 1, onboardingCompleted: false }],
    ['a list', [], { onboardingVersion: 1, onboardingCompleted: false }],
    ['a text', 'done', { onboardingVersion: 1, onboardingCompleted: false }],
    ['another version', { onboardingVersion: 3, onboardingCompleted: true }, { onboardingVersion: 3, onboardingCompleted: true }],
  ])('rebuilds preferences given as %s', (_, preferences, expected) => {
    expect(normalizeState(oldPayload({ preferences }))!.preferences).toEqual(expected);
  });

  it('keeps unknown members, holidays and rates unexamined, and leaves its input alone', () => {
    const input = oldPayload({
      futureMember: { a: [1] },
      cards: [{ id: 'card-1', origin: 'user', futureField: 'x' }],
      holidays: 'yok',
      importBatches: { not: 'a list' },
    });
    const before = structuredClone(input);
    const state = normalizeState(input) as unknown as Loose;
    expect(input).toEqual(before);
    expect(state.futureMember).toEqual({ a: [1] });
    expect((state.cards as Loose[])[0].futureField).toBe('x');
    expect(state.holidays).toBe('yok');
    expect(state.exchangeRates).toBeUndefined();
    expect(state.importBatches).toEqual([]);
  });

  it('is idempotent and keeps a version 5 payload as written', () => {
    const current = createDefaultState();
    expect(JSON.stringify(normalizeState(current))).toBe(JSON.stringify(current));
    const old = oldPayload({ receivables: [{ id: 'recv-a', expectedDate: '2026-07-12', collectedMinor: 5 }] });
    const once = normalizeState(old);
    expect(normalizeState(once)).toEqual(once);
  });

  it('never lets a stored "__proto__" member reach a prototype', () => {
    const text = '{"schemaVersion":5,"cards":[{"id":"c","__proto__":{"polluted":true}}],"statements":[],"__proto__":{"polluted":true}}';
    const state = normalizeState(parseJson(text)) as unknown as Loose;
    expect(Object.getPrototypeOf(state)).toBe(Object.prototype);
    expect(Object.getPrototypeOf((state.cards as Loose[])[0])).toBe(Object.prototype);
    expect(Object.keys(state)).not.toContain('__proto__');
    expect(({} as Loose).polluted).toBeUndefined();
    // An object built by assignment from the parsed members stays clean too.
    expect(Object.getPrototypeOf(Object.assign({}, state))).toBe(Object.prototype);
  });
});
