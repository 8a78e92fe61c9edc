import { describe, expect, it } from 'vitest';
import type { AppState } from '../state/types';
import { createDealerDebt, createReceivable } from './createRecords';
import {
  currentStatementOf,
  editRecord,
  type CardEdit,
  type DealerDebtEdit,
  type ReceivableEdit,
} from './editRecord';
import { deepFreeze, faultCases, refusal, testState, withAugustStatement, type Fault } from './testState';
import { buildTransactions } from './transactions';

const state = testState();
const TODAY = '2026-07-12';
const AMOUNT_MESSAGE = 'Tutar sıfırdan büyük olmalıdır.';
const rowsOf = (next: AppState) => buildTransactions(next, TODAY);
const statusOf = (next: AppState, id: string) => rowsOf(next).find((row) => row.id === id)?.status;

const cardEdit: CardEdit = {
  kind: 'card',
  id: 'card-a',
  statementId: 'stmt-a',
  bank: ' Akbank T.A.Ş. ',
  name: ' Axess Business ',
  last4: '',
  limitMinor: 10_000_000,
  statementDay: 10,
  dueDay: 20,
  shiftStrategy: 'none',
  active: true,
  note: ' Ortak kart ',
  statementDate: '2026-07-10',
  statementMinor: 90_000,
  currentMinor: 95_000,
  minimumMinor: 18_000,
  dueDate: '2026-07-21',
};

describe('editRecord for a card', () => {
  const faults: Fault<CardEdit>[] = [
    ['Kart bulunamadı.', (edit) => (edit.id = 'card-gone')],
    ['Kart ekstresi bulunamadı.', (edit) => (edit.statementId = 'stmt-gone')],
    [AMOUNT_MESSAGE, (edit) => (edit.limitMinor = 0)],
    ['Hesap kesim günü 1 ile 31 arasında olmalıdır.', (edit) => (edit.statementDay = 0)],
    ['Son ödeme günü 1 ile 31 arasında olmalıdır.', (edit) => (edit.dueDay = 32)],
    ['Kart alanları boş bırakılamaz.', (edit) => (edit.name = '  ')],
    // Blanks only: refused here, where creation would store no last4.
    ['Son dört hane 4 rakam olmalıdır.', (edit) => (edit.last4 = '   ')],
    ['Ekstre alanları boş bırakılamaz.', (edit) => (edit.dueDate = '2026-7-21')],
    [AMOUNT_MESSAGE, (edit) => (edit.minimumMinor = NaN)],
    ['Ekstre tutarı yapılmış ödemelerden düşük olamaz.', (edit) => (edit.statementMinor = 29_999)],
    ['Asgari tutar ekstre tutarını aşamaz.', (edit) => (edit.minimumMinor = 90_001)],
  ];

  it.each(faultCases(cardEdit, faults))('refuses with %j first', (message, edit) => {
    expect(refusal(() => editRecord(state, edit))).toBe(message);
  });

  it('changes nothing, not even the card, when the edit is refused at its statement', () => {
    const unfrozen = structuredClone(state);
    expect(refusal(() => editRecord(unfrozen, { ...cardEdit, minimumMinor: 90_001 }))).toBe(
      'Asgari tutar ekstre tutarını aşamaz.',
    );
    expect(unfrozen).toEqual(testState());
  });

  it.each<[string, Partial<CardEdit>]>([
    ['no period debt', { statementMinor: undefined }],
    ['no minimum', { minimumMinor: undefined }],
    ['an empty statement date', { statementDate: '' }],
    ['a statement date that is not a day', { statementDate: '10.07.2026' }],
    ['no due date', { dueDate: undefined }],
  ])('refuses a statement with %s as left empty', (_, patch) => {
    expect(refusal(() => editRecord(state, { ...cardEdit, ...patch }))).toBe('Ekstre alanları boş bırakılamaz.');
  });

  it('sets the card and its statement, keeping colour, origin, payments and unknown members', () => {
    const withExtra = deepFreeze({ ...state, cards: [{ ...state.cards[0], extra: 'kept' }] });
    const next = editRecord(withExtra, cardEdit);
    expect(next.cards[0]).toEqual({
      id: 'card-a',
      bank: 'Akbank T.A.Ş.',
      name: 'Axess Business',
      limitMinor: 10_000_000,
      statementDay: 10,
      dueDay: 20,
      shiftStrategy: 'none',
      active: true,
      color: 'brick',
      origin: 'user',
      extra: 'kept',
      note: 'Ortak kart',
    });
    expect('last4' in next.cards[0]).toBe(false);
    expect(next.statements[0]).toEqual({
      ...state.statements[0],
      statementDate: '2026-07-10',
      statementMinor: 90_000,
      currentMinor: 95_000,
      minimumMinor: 18_000,
      dueDate: '2026-07-21',
    });
  });

  it('accepts a period debt lowered to exactly the paid sum, which completes the statement', () => {
    const next = editRecord(state, { ...cardEdit, statementMinor: 30_000, minimumMinor: 30_000 });
    expect(statusOf(next, 'stmt-a')).toBe('completed');
  });

  it('changes only the card when it has no statement, whatever statement fields come along', () => {
    const noStatements = deepFreeze({ ...state, statements: [] });
    const edit = { ...cardEdit, statementId: undefined, statementMinor: -1, dueDate: 'junk' };
    const next = editRecord(noStatements, edit);
    expect(next.cards[0].name).toBe('Axess Business');
    expect(next.statements).toEqual([]);
  });

  const withAugust = withAugustStatement(state);

  it('edits the current statement when none is named: the latest date, the first stored among equals', () => {
    const twin = { ...withAugust.statements[1], id: 'stmt-twin' };
    const sameDay = deepFreeze({ ...withAugust, statements: [...withAugust.statements, twin] });
    const next = editRecord(sameDay, { ...cardEdit, statementId: undefined, statementMinor: 77_777 });
    expect(next.statements.map((statement) => statement.statementMinor)).toEqual([100_000, 77_777, 5]);
    expect(currentStatementOf(sameDay.statements, 'card-a')?.id).toBe(withAugust.statements[1].id);
    expect(currentStatementOf(sameDay.statements, 'card-gone')).toBeUndefined();
  });

  it('may give a statement the statement date of another statement of the card', () => {
    const next = editRecord(withAugust, { ...cardEdit, statementDate: '2026-08-09' });
    expect(next.statements.map((statement) => statement.statementDate)).toEqual(['2026-08-09', '2026-08-09']);
  });

  it('takes every statement of a card out of the list when the card is made inactive', () => {
    const next = editRecord(state, { ...cardEdit, active: false });
    expect(rowsOf(next).some((row) => row.kind === 'card')).toBe(false);
    const again = editRecord(next, { ...cardEdit, active: true });
    expect(rowsOf(again).find((row) => row.id === 'stmt-a')?.amountMinor).toBe(60_000);
  });
});

const debtEdit: DealerDebtEdit = {
  kind: 'dealer',
  id: 'debt-a',
  dealerName: ' ABC Tedarik A.Ş. ',
  contact: ' Ayşe Yılmaz ',
  dealerNote: '',
  active: true,
  amountMinor: 100_000,
  currency: 'USD',
  debtDate: '2026-06-05',
  termDays: 30,
  description: ' Navlun ',
  documentNo: ' NOVA-7 ',
};

describe('editRecord for a dealer debt', () => {
  const faults: Fault<DealerDebtEdit>[] = [
    ['Bayi borcu bulunamadı.', (edit) => (edit.id = 'debt-gone')],
    [AMOUNT_MESSAGE, (edit) => (edit.amountMinor = 0)],
    ['Borç tutarı yapılmış ödemelerden düşük olamaz.', (edit) => (edit.amountMinor = 39_999)],
    ['Borç alanları boş bırakılamaz.', (edit) => (edit.debtDate = '2026-6-5')],
    ['Vade gün sayısı 0 veya daha büyük olmalıdır.', (edit) => (edit.termDays = -1)],
  ];

  it.each(faultCases(debtEdit, faults))('refuses with %j first', (message, edit) => {
    expect(refusal(() => editRecord(state, edit))).toBe(message);
  });

  it.each<[string, Partial<DealerDebtEdit>]>([
    ['a blank dealer name', { dealerName: ' ' }],
    ['a blank description', { description: '' }],
    ['an empty debt date', { debtDate: '' }],
  ])('refuses %s', (_, patch) => {
    expect(refusal(() => editRecord(state, { ...debtEdit, ...patch }))).toBe('Borç alanları boş bırakılamaz.');
  });

  it('refuses a debt whose dealer is gone', () => {
    const orphan = deepFreeze({ ...state, dealers: [] });
    expect(refusal(() => editRecord(orphan, debtEdit))).toBe('Bayi borcu bulunamadı.');
  });

  it('sets the dealer and the debt and moves the due day with the debt date', () => {
    const next = editRecord(state, debtEdit);
    expect(next.dealers[0]).toEqual({ id: 'dealer-a', name: 'ABC Tedarik A.Ş.', active: true, origin: 'user', contact: 'Ayşe Yılmaz' });
    expect(next.dealerDebts[0]).toMatchObject({
      debtDate: '2026-06-05',
      dueDate: '2026-07-05',
      entryRateMinor: 3000,
      description: 'Navlun',
      documentNo: 'NOVA-7',
      payments: state.dealerDebts[0].payments,
    });
  });

  it.each<[string, AppState, Partial<DealerDebtEdit>, number | undefined]>([
    ['an empty rate field keeps the stored rate', state, {}, 3000],
    ['a given rate is rounded and replaces it', state, { entryRateMinor: 4200.5 }, 4201],
    ['a change to TRY removes it', state, { currency: 'TRY', entryRateMinor: 4200 }, undefined],
    ['a change to EUR keeps the stored rate', state, { currency: 'EUR' }, 3000],
    [
      'a stored rate of 0 is read as absent',
      deepFreeze({ ...state, dealerDebts: [{ ...state.dealerDebts[0], entryRateMinor: 0 }] }),
      {},
      4145,
    ],
    [
      'a TRY debt changed to USD without a rate gets the current rate',
      deepFreeze({ ...state, dealerDebts: [{ ...state.dealerDebts[0], currency: 'TRY' as const, entryRateMinor: undefined }] }),
      {},
      4145,
    ],
  ])('entry rate: %s', (_, before, patch, rate) => {
    const debt = editRecord(before, { ...debtEdit, ...patch }).dealerDebts[0];
    expect(debt.entryRateMinor).toBe(rate);
    expect('entryRateMinor' in debt).toBe(rate !== undefined);
  });

  it('accepts an amount lowered to exactly the paid sum, which completes the debt', () => {
    expect(statusOf(editRecord(state, { ...debtEdit, amountMinor: 40_000 }), 'debt-a')).toBe('completed');
  });

  it('takes every debt of the dealer out of the list when the dealer is made inactive', () => {
    const twoDebts = createDealerDebt(state, {
      dealerId: 'dealer-a',
      amountMinor: 5,
      currency: 'TRY',
      debtDate: '2026-07-01',
      termDays: 0,
      description: 'Ek',
    });
    const next = editRecord(twoDebts, { ...debtEdit, active: false });
    expect(rowsOf(twoDebts).filter((row) => row.kind === 'dealer')).toHaveLength(2);
    expect(rowsOf(next).filter((row) => row.kind === 'dealer')).toHaveLength(0);
  });
});

const receivableEdit: ReceivableEdit = {
  kind: 'receivable',
  id: 'recv-a',
  marketplaceName: ' Trendyol Express ',
  paymentWeekday: 3,
  waitingDays: 14,
  shiftStrategy: 'next-monday',
  active: true,
  marketplaceNote: ' Haftalık ödeme ',
  amountMinor: 120_000,
  currency: 'EUR',
  expectedDate: '2026-07-22',
  description: ' 29. hafta ',
  certainty: 'estimated',
};

describe('editRecord for a receivable', () => {
  const faults: Fault<ReceivableEdit>[] = [
    ['Pazaryeri tahsilatı bulunamadı.', (edit) => (edit.id = 'recv-gone')],
    [AMOUNT_MESSAGE, (edit) => (edit.amountMinor = -1)],
    ['Tahsilat tutarı alınmış ödemelerden düşük olamaz.', (edit) => (edit.amountMinor = 49_999)],
    ['Tahsilat alanları boş bırakılamaz.', (edit) => (edit.expectedDate = '22.07.2026')],
    ['Ödeme günü geçersizdir.', (edit) => (edit.paymentWeekday = 7)],
    ['Bekleme süresi geçersizdir.', (edit) => (edit.waitingDays = 1.5)],
  ];

  it.each(faultCases(receivableEdit, faults))('refuses with %j first', (message, edit) => {
    expect(refusal(() => editRecord(state, edit))).toBe(message);
  });

  it.each<[string, Partial<ReceivableEdit>]>([
    ['a blank marketplace name', { marketplaceName: '' }],
    ['a blank description', { description: ' ' }],
    ['an empty expected date', { expectedDate: '' }],
  ])('refuses %s', (_, patch) => {
    expect(refusal(() => editRecord(state, { ...receivableEdit, ...patch }))).toBe('Tahsilat alanları boş bırakılamaz.');
  });

  it('sets the marketplace and the receivable, keeping what was collected', () => {
    const next = editRecord(state, receivableEdit);
    expect(next.marketplaces[0]).toEqual({
      id: 'market-a',
      name: 'Trendyol Express',
      active: true,
      paymentWeekday: 3,
      waitingDays: 14,
      shiftStrategy: 'next-monday',
      origin: 'user',
      note: 'Haftalık ödeme',
    });
    expect(next.receivables[0]).toEqual({
      ...state.receivables[0],
      amountMinor: 120_000,
      currency: 'EUR',
      expectedDate: '2026-07-22',
      description: '29. hafta',
      certainty: 'estimated',
    });
  });

  it('accepts an amount lowered to exactly the collected sum, which completes the receivable', () => {
    expect(statusOf(editRecord(state, { ...receivableEdit, amountMinor: 50_000 }), 'recv-a')).toBe('completed');
  });

  it('takes every receivable of the marketplace out of the list when it is made inactive', () => {
    const two = createReceivable(state, {
      marketplaceId: 'market-a',
      amountMinor: 5,
      currency: 'TRY',
      expectedDate: '2026-07-29',
      description: 'Ek',
      certainty: 'confirmed',
    });
    expect(rowsOf(two).filter((row) => row.kind === 'marketplace')).toHaveLength(2);
    const next = editRecord(two, { ...receivableEdit, active: false });
    expect(rowsOf(next).filter((row) => row.kind === 'marketplace')).toHaveLength(0);
  });
});
