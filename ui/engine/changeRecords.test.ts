import { describe, expect, it } from 'vitest';
import type { AppState } from '../state/types';
import { addPayment, deleteRecord, type PaymentInput, type RecordKind, type RecordRef } from './changeRecords';
import { createCard } from './createRecords';
import { refusal, testState, withAugustStatement } from './testState';
import { buildTransactions } from './transactions';

const state = testState();
const TODAY = '2026-07-12';
const pay = (kind: RecordKind, id: string, amountMinor: number, note?: string): PaymentInput => ({
  kind,
  id,
  amountMinor,
  date: '2026-07-12',
  note,
});
const statusOf = (next: AppState, id: string) => buildTransactions(next, TODAY).find((row) => row.id === id)?.status;

describe('addPayment', () => {
  // Open amounts in the fixture: statement 70000, debt 60000, receivable 50000.
  it.each<[string, PaymentInput, string]>([
    ['a card identifier instead of a statement', pay('card', 'card-a', 100), 'Kart ekstresi bulunamadı.'],
    ['an unknown debt', pay('dealer', 'debt-gone', 100), 'Bayi borcu bulunamadı.'],
    ['an unknown receivable', pay('receivable', 'recv-gone', 100), 'Pazaryeri tahsilatı bulunamadı.'],
    ['an unknown record before a bad amount', pay('dealer', 'debt-gone', 0), 'Bayi borcu bulunamadı.'],
    ['0', pay('card', 'stmt-a', 0), 'Tutar sıfırdan büyük olmalıdır.'],
    ['an amount that is not a number', pay('dealer', 'debt-a', NaN), 'Tutar sıfırdan büyük olmalıdır.'],
    ['a fraction', pay('receivable', 'recv-a', 0.5), 'Tutar sıfırdan büyük olmalıdır.'],
    ['one unit past the statement', pay('card', 'stmt-a', 70001), 'Kalan tutardan fazla ödeme veya tahsilat girilemez.'],
    ['one unit past the debt', pay('dealer', 'debt-a', 60001), 'Kalan tutardan fazla ödeme veya tahsilat girilemez.'],
    ['one unit past the receivable', pay('receivable', 'recv-a', 50001), 'Kalan tutardan fazla ödeme veya tahsilat girilemez.'],
  ])('refuses %s', (_, input, message) => {
    expect(refusal(() => addPayment(state, input))).toBe(message);
  });

  it.each<[RecordKind, string]>([
    ['card', 'stmt-a'],
    ['dealer', 'debt-a'],
    ['receivable', 'recv-a'],
  ])('a %s payment of exactly the open amount completes %s, and nothing more can be paid', (kind, id) => {
    const open = { card: 70000, dealer: 60000, receivable: 50000 }[kind];
    const paid = addPayment(state, pay(kind, id, open));
    expect(statusOf(paid, id)).toBe('completed');
    expect(refusal(() => addPayment(paid, pay(kind, id, 1)))).toBe(
      'Kalan tutardan fazla ödeme veya tahsilat girilemez.',
    );
  });

  it('appends the entry with its members in order and a trimmed note', () => {
    const entry = addPayment(state, pay('dealer', 'debt-a', 100, '  Havale ')).dealerDebts[0].payments[1];
    expect(Object.keys(entry)).toEqual(['id', 'date', 'amountMinor', 'note']);
    expect(entry).toMatchObject({ date: '2026-07-12', amountMinor: 100, note: 'Havale' });
    expect(entry.id).toMatch(/^payment-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    const blankNote = addPayment(state, pay('card', 'stmt-a', 100, '   ')).statements[0].payments[1];
    expect('note' in blankNote).toBe(false);
  });

  it('raises the collected sum of a receivable with each collection', () => {
    const receivable = addPayment(state, pay('receivable', 'recv-a', 30000)).receivables[0];
    expect(receivable.collectedMinor).toBe(80000);
    expect(receivable.collections.map((entry) => entry.amountMinor)).toEqual([50000, 30000]);
  });

  it('takes any other kind as a receivable', () => {
    const next = addPayment(state, pay('market' as RecordKind, 'recv-a', 100));
    expect(next.receivables[0].collectedMinor).toBe(50100);
  });
});

// A restored payload may hold an amount as a text of digits: it counts as its
// number, and is never joined to another amount as text.
describe('a payment beside amounts stored as texts', () => {
  const texts = structuredClone(state) as unknown as Record<string, any>;
  texts.dealerDebts[0].payments = [{ id: 'p1', date: '2026-06-10', amountMinor: '30000' }, { id: 'p2', date: '2026-06-11', amountMinor: '10000' }];
  texts.receivables[0].collectedMinor = '50000';
  const restored = texts as unknown as AppState;

  it('pays exactly the open amount of a debt whose payments are texts', () => {
    expect(statusOf(addPayment(restored, pay('dealer', 'debt-a', 60000)), 'debt-a')).toBe('completed');
  });

  it('stores the collected sum of a receivable whose sum was a text as a number', () => {
    expect(addPayment(restored, pay('receivable', 'recv-a', 30000)).receivables[0].collectedMinor).toBe(80000);
  });
});

describe('deleteRecord', () => {
  // A second card with a statement of its own, beside card-a and stmt-a.
  const withOther = createCard(state, {
    bank: 'Garanti BBVA',
    name: 'Bonus',
    limitMinor: 100,
    statementDay: 4,
    dueDay: 14,
    shiftStrategy: 'none',
    statement: { statementDate: '2026-07-04', dueDate: '2026-07-14', statementMinor: 10, currentMinor: 10, minimumMinor: 1 },
  });
  const otherCardId = withOther.cards[1].id;
  const otherStatementId = withOther.statements[1].id;
  const twoStatements = withAugustStatement(withOther);

  it.each<[string, RecordRef, string]>([
    ['an unknown card', { kind: 'card', id: 'card-gone' }, 'Kart bulunamadı.'],
    ['a statement of another card', { kind: 'card', id: 'card-a', statementId: otherStatementId }, 'Kart ekstresi bulunamadı.'],
    // An empty statement reference must never fall back to deleting the whole card.
    ['an empty statement reference', { kind: 'card', id: 'card-a', statementId: '' }, 'Kart ekstresi bulunamadı.'],
    ['an unknown debt', { kind: 'dealer', id: 'debt-gone' }, 'Bayi borcu bulunamadı.'],
    ['an unknown receivable', { kind: 'receivable', id: 'recv-gone' }, 'Pazaryeri tahsilatı bulunamadı.'],
  ])('refuses %s', (_, ref, message) => {
    expect(refusal(() => deleteRecord(withOther, ref))).toBe(message);
  });

  it('deletes a card with all its statements and nothing of another card', () => {
    const next = deleteRecord(twoStatements, { kind: 'card', id: 'card-a' });
    expect(next.cards.map((card) => card.id)).toEqual([otherCardId]);
    expect(next.statements.map((statement) => statement.id)).toEqual([otherStatementId]);
  });

  it('deletes one statement and keeps the card and the order of the rest', () => {
    const next = deleteRecord(twoStatements, { kind: 'card', id: 'card-a', statementId: 'stmt-a' });
    expect(next.cards).toHaveLength(2);
    expect(next.statements.map((statement) => statement.id)).toEqual([
      otherStatementId,
      twoStatements.statements[2].id,
    ]);
  });

  // A restored payload may hold two records under one identifier; a deletion
  // takes the one the drawer showed (the first) and never the other with it.
  it.each<[string, AppState, RecordRef, (next: AppState) => unknown[], unknown[]]>([
    [
      'a statement whose identifier another card\'s statement shares',
      { ...withOther, statements: [withOther.statements[0], { ...withOther.statements[1], id: 'stmt-a' }] },
      { kind: 'card', id: 'card-a', statementId: 'stmt-a' },
      (next) => next.statements.map((statement) => statement.cardId),
      [otherCardId],
    ],
    [
      'a debt listed twice',
      { ...state, dealerDebts: [state.dealerDebts[0], { ...state.dealerDebts[0], amountMinor: 5 }] },
      { kind: 'dealer', id: 'debt-a' },
      (next) => next.dealerDebts.map((debt) => debt.amountMinor),
      [5],
    ],
    [
      'a receivable listed twice',
      { ...state, receivables: [state.receivables[0], { ...state.receivables[0], amountMinor: 7 }] },
      { kind: 'receivable', id: 'recv-a' },
      (next) => next.receivables.map((receivable) => receivable.amountMinor),
      [7],
    ],
    [
      'a card listed twice, keeping the statements the other one still names',
      { ...state, cards: [state.cards[0], { ...state.cards[0], name: 'İkinci' }] },
      { kind: 'card', id: 'card-a' },
      (next) => [...next.cards.map((card) => card.name), ...next.statements.map((statement) => statement.id)],
      ['İkinci', 'stmt-a'],
    ],
  ])('deletes only the first of %s', (_, shared, ref, left, expected) => {
    expect(left(deleteRecord(shared, ref))).toEqual(expected);
  });

  it('deletes a debt or a receivable and keeps its dealer or marketplace', () => {
    const withoutDebt = deleteRecord(state, { kind: 'dealer', id: 'debt-a' });
    expect(withoutDebt.dealerDebts).toEqual([]);
    expect(withoutDebt.dealers).toEqual(state.dealers);
    const withoutReceivable = deleteRecord(state, { kind: 'receivable', id: 'recv-a' });
    expect(withoutReceivable.receivables).toEqual([]);
    expect(withoutReceivable.marketplaces).toEqual(state.marketplaces);
  });
});
