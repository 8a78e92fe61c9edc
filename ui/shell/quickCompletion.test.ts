import { describe, expect, it } from 'vitest';
import { buildTransactions } from '../engine';
import { createDefaultState } from '../state/defaultState';
import { freezeDeep } from '../state/frozen';
import type { AppState } from '../state/types';
import { completeTransaction } from './quickCompletion';

const TODAY = '2026-07-12';
const fixedId = () => '0b6f7c1e-2f4d-4a8b-9c3e-5d6f7a8b9c0d';

const entriesOf = (state: AppState, kind: string, id: string) =>
  kind === 'card'
    ? state.statements.find((s) => s.id === id)!.payments
    : kind === 'dealer'
      ? state.dealerDebts.find((d) => d.id === id)!.payments
      : state.receivables.find((r) => r.id === id)!.collections;

describe('quick completion', () => {
  it.each([
    // kind, record, amount appended (the open amount in the record's own currency), note
    ['card', 'stmt-bonus', 2_128_000, 'Dashboard üzerinden ödendi'],
    ['dealer', 'debt-usd', 10_000, 'Dashboard üzerinden ödendi'],
    ['dealer', 'debt-nova', 675_000, 'Dashboard üzerinden ödendi'],
    ['marketplace', 'recv-n11', 2_468_000, 'Dashboard üzerinden tahsil edildi'],
  ] as const)('completes %s %s with one entry of its open amount, changing nothing of a frozen state', (kind, id, amountMinor, note) => {
    const state = freezeDeep(createDefaultState());
    const before = JSON.stringify(state);
    const next = completeTransaction(state, { kind, id }, TODAY, fixedId)!;

    const added = entriesOf(next, kind, id).at(-1);
    expect(added).toEqual({ id: fixedId(), date: TODAY, amountMinor, note });
    expect(Object.keys(added!)).toEqual(['id', 'date', 'amountMinor', 'note']);
    expect(entriesOf(next, kind, id)).toHaveLength(entriesOf(state, kind, id).length + 1);
    expect(buildTransactions(next, TODAY).find((row) => row.id === id)!.status).toBe('completed');
    expect(JSON.stringify(state)).toBe(before);
  });

  it('sets a receivable collected in full', () => {
    const next = completeTransaction(createDefaultState(), { kind: 'marketplace', id: 'recv-hepsi' }, TODAY)!;
    const receivable = next.receivables.find((r) => r.id === 'recv-hepsi')!;
    expect(receivable.collectedMinor).toBe(receivable.amountMinor);
    expect(receivable.collections[0].id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it.each([
    ['card', 'stmt-world'],
    ['dealer', 'debt-abc'],
    ['marketplace', 'recv-trendyol'],
  ] as const)('pays %s %s only once when pressed twice', (kind, id) => {
    const once = completeTransaction(createDefaultState(), { kind, id }, TODAY)!;
    expect(completeTransaction(once, { kind, id }, TODAY)).toBeUndefined();
  });

  it.each([
    ['card', 'stmt-gone'],
    ['dealer', 'debt-gone'],
    ['marketplace', 'recv-gone'],
  ] as const)('leaves the state alone when %s %s no longer exists', (kind, id) => {
    expect(completeTransaction(createDefaultState(), { kind, id }, TODAY)).toBeUndefined();
  });
});
