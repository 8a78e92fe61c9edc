import { describe, expect, it } from 'vitest';
import {
  createCard,
  createDealerDebt,
  createReceivable,
  createStatement,
  type NewCardInput,
  type NewDealerDebtInput,
  type NewReceivableInput,
  type NewStatementInput,
} from './createRecords';
import type { AppState } from '../state/types';
import { faultCases, refusal, testState, type Fault } from './testState';

const state = testState();
const UUID = '[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}';
const MAX_SAFE = Number.MAX_SAFE_INTEGER;

const card: NewCardInput = {
  bank: ' Garanti BBVA ',
  name: 'Bonus',
  last4: ' 1036 ',
  limitMinor: 12_000_000,
  statementDay: 4,
  dueDay: 14,
  shiftStrategy: 'previous-business-day',
  note: '  ',
  statement: {
    statementDate: '2026-07-04',
    dueDate: '2026-07-14',
    statementMinor: 3_128_000,
    currentMinor: 3_412_000,
    minimumMinor: 625_600,
  },
};

describe('createCard', () => {
  const faults: Fault<NewCardInput>[] = [
    ['Banka adı zorunludur.', (input) => (input.bank = ' \t')],
    ['Kart adı zorunludur.', (input) => (input.name = '')],
    ['Kart limiti sıfırdan büyük olmalıdır.', (input) => (input.limitMinor = 0)],
    ['Hesap kesim günü 1 ile 31 arasında olmalıdır.', (input) => (input.statementDay = 32)],
    ['Son ödeme günü 1 ile 31 arasında olmalıdır.', (input) => (input.dueDay = 0)],
    ['Son dört hane 4 rakam olmalıdır.', (input) => (input.last4 = '12a4')],
    ['Dönem borcu sıfırdan büyük olmalıdır.', (input) => (input.statement!.statementMinor = NaN)],
    ['Güncel borç sıfırdan büyük olmalıdır.', (input) => (input.statement!.currentMinor = -1)],
    ['Asgari ödeme sıfırdan büyük olmalıdır.', (input) => (input.statement!.minimumMinor = 1.5)],
    ['Asgari ödeme dönem borcundan büyük olamaz.', (input) => (input.statement!.minimumMinor = 3_128_001)],
    ['Hesap kesim tarihi zorunludur.', (input) => (input.statement!.statementDate = '2026-7-04')],
    ['Son ödeme tarihi zorunludur.', (input) => (input.statement!.dueDate = '')],
  ];

  it.each(faultCases(card, faults))('refuses with %j first', (message, input) => {
    expect(refusal(() => createCard(state, input))).toBe(message);
  });

  it('leaves no card behind when its first statement is refused', () => {
    const unfrozen = structuredClone(state);
    const badStatement = { ...card, statement: { ...card.statement!, dueDate: '' } };
    expect(refusal(() => createCard(unfrozen, badStatement))).toBe('Son ödeme tarihi zorunludur.');
    expect(unfrozen).toEqual(testState());
  });

  it('appends the card and its first statement, members in order, blanks left out', () => {
    const next = createCard(state, card);
    expect(next.cards).toHaveLength(2);
    expect(next.cards[0]).toEqual(state.cards[0]);
    const created = next.cards[1];
    expect(Object.keys(created)).toEqual([
      'id', 'bank', 'name', 'last4', 'limitMinor', 'statementDay', 'dueDay', 'shiftStrategy', 'active', 'color', 'origin',
    ]);
    expect(created).toMatchObject({ bank: 'Garanti BBVA', last4: '1036', active: true, color: 'navy', origin: 'user' });
    expect(created.id).toMatch(new RegExp(`^card-${UUID}$`));
    const statement = next.statements[1];
    expect(Object.keys(statement)).toEqual([
      'id', 'cardId', 'statementDate', 'dueDate', 'statementMinor', 'currentMinor', 'minimumMinor', 'payments', 'source', 'origin',
    ]);
    expect(statement).toMatchObject({ cardId: created.id, payments: [], source: 'manual', origin: 'user' });
    expect(statement.id).toMatch(new RegExp(`^stmt-${UUID}$`));
  });

  it('makes a card without a statement when none is asked for', () => {
    const next = createCard(state, { ...card, statement: undefined, last4: '   ', note: ' Şirket kartı ' });
    expect(next.statements).toEqual(state.statements);
    expect('last4' in next.cards[1]).toBe(false);
    expect(next.cards[1].note).toBe('Şirket kartı');
  });

  it.each<[string, Partial<NewCardInput>, boolean]>([
    ['statement day 31', { statementDay: 31 }, true],
    ['statement day 1.5', { statementDay: 1.5 }, false],
    ['due day 31', { dueDay: 31 }, true],
    ['three digits', { last4: '123' }, false],
    ['five digits', { last4: '12345' }, false],
    ['the largest safe limit', { limitMinor: MAX_SAFE }, true],
    ['a limit past the safe integers', { limitMinor: MAX_SAFE + 1 }, false],
    ['a minimum equal to the period debt', { statement: { ...card.statement!, minimumMinor: 3_128_000 } }, true],
  ])('%s: accepted %s', (_, patch, accepted) => {
    const attempt = () => createCard(state, { ...card, ...patch });
    if (accepted) expect(attempt).not.toThrow();
    else expect(attempt).toThrow();
  });
});

const statement: NewStatementInput = {
  cardId: 'card-a',
  statementDate: '2026-08-09',
  dueDate: '2026-08-19',
  statementMinor: 100_000,
  currentMinor: 150_000,
  minimumMinor: 20_000,
};

describe('createStatement', () => {
  const faults: Fault<NewStatementInput>[] = [
    ['Kredi kartı bulunamadı.', (input) => (input.cardId = 'card-a-gone')],
    ['Hesap kesim tarihi zorunludur.', (input) => (input.statementDate = '2026-08-09\n')],
    ['Bu hesap kesim tarihinde zaten ekstre var.', (input) => (input.statementDate = '2026-07-09')],
    ['Dönem borcu sıfırdan büyük olmalıdır.', (input) => (input.statementMinor = 0)],
    ['Güncel borç sıfırdan büyük olmalıdır.', (input) => (input.currentMinor = NaN)],
    ['Asgari ödeme sıfırdan büyük olmalıdır.', (input) => (input.minimumMinor = -5)],
    ['Asgari ödeme dönem borcundan büyük olamaz.', (input) => (input.minimumMinor = 100_001)],
    ['Son ödeme tarihi zorunludur.', (input) => (input.dueDate = '19.08.2026')],
  ];

  it.each(faultCases(statement, faults))('refuses with %j first', (message, input) => {
    expect(refusal(() => createStatement(state, input))).toBe(message);
  });

  it('takes a statement date another card already has, and a shape-only day like 2026-02-31', () => {
    const withSecondCard = createCard(state, { ...card, statement: undefined });
    const secondCardId = withSecondCard.cards[1].id;
    const next = createStatement(withSecondCard, { ...statement, cardId: secondCardId, statementDate: '2026-07-09' });
    expect(next.statements.map((s) => s.cardId)).toEqual(['card-a', secondCardId]);
    expect(() => createStatement(state, { ...statement, statementDate: '2026-02-31' })).not.toThrow();
  });

  it('adds a statement to an inactive card as well', () => {
    const inactive = { ...state, cards: [{ ...state.cards[0], active: false }] };
    expect(createStatement(inactive, statement).statements).toHaveLength(2);
  });
});

const debt: NewDealerDebtInput = {
  dealerId: 'dealer-a',
  amountMinor: 875_000,
  currency: 'TRY',
  debtDate: '2026-06-11',
  termDays: 30,
  description: ' Haziran lojistik faturası ',
  documentNo: ' ',
};

describe('createDealerDebt', () => {
  const faults: Fault<NewDealerDebtInput>[] = [
    ['Borç tutarı sıfırdan büyük olmalıdır.', (input) => (input.amountMinor = 0)],
    ['Borç tarihi zorunludur.', (input) => (input.debtDate = '')],
    ['Vade gün sayısı 0 veya daha büyük olmalıdır.', (input) => (input.termDays = -1)],
    ['Açıklama zorunludur.', (input) => (input.description = '  ')],
    ['Bayi bulunamadı.', (input) => (input.dealerId = 'dealer-gone')],
  ];

  it.each(faultCases(debt, faults))('refuses with %j first', (message, input) => {
    expect(refusal(() => createDealerDebt(state, input))).toBe(message);
  });

  it.each<[string, Partial<NewDealerDebtInput>, string]>([
    ['a new dealer without a name', { dealerId: undefined, dealer: { name: ' ' } }, 'Bayi adı zorunludur.'],
    ['neither dealer', { dealerId: '' }, 'Mevcut veya yeni bir bayi seçin.'],
    ['a term of half a day', { termDays: 0.5 }, 'Vade gün sayısı 0 veya daha büyük olmalıdır.'],
    ['a term that runs off the calendar', { termDays: 1e9 }, 'Vade gün sayısı 0 veya daha büyük olmalıdır.'],
  ])('refuses %s', (_, patch, message) => {
    expect(refusal(() => createDealerDebt(state, { ...debt, ...patch }))).toBe(message);
  });

  it('appends the debt due its term in calendar days later, members in order', () => {
    const created = createDealerDebt(state, debt).dealerDebts[1];
    expect(Object.keys(created)).toEqual([
      'id', 'dealerId', 'amountMinor', 'currency', 'debtDate', 'termDays', 'dueDate', 'description', 'payments', 'source', 'origin',
    ]);
    // 2026-07-11 is a Saturday: dealer debts are never shifted.
    expect(created).toMatchObject({ dueDate: '2026-07-11', description: 'Haziran lojistik faturası', origin: 'user' });
    expect(created.id).toMatch(new RegExp(`^debt-${UUID}$`));
    expect(createDealerDebt(state, { ...debt, termDays: 0 }).dealerDebts[1].dueDate).toBe('2026-06-11');
  });

  it.each<[string, Partial<NewDealerDebtInput>, number | undefined]>([
    ['USD without a rate takes the current USD rate', { currency: 'USD' }, 4145],
    ['EUR without a rate takes the current EUR rate', { currency: 'EUR' }, 4820],
    ['a given rate is rounded half up', { currency: 'USD', entryRateMinor: 4145.5 }, 4146],
    ['a rate that rounds to 0 is not used', { currency: 'USD', entryRateMinor: 0.4 }, 4145],
    ['a rate that is not a number is not used', { currency: 'EUR', entryRateMinor: NaN }, 4820],
    ['TRY never has one', { currency: 'TRY', entryRateMinor: 4145 }, undefined],
  ])('entry rate: %s', (_, patch, rate) => {
    const created = createDealerDebt(state, { ...debt, ...patch }).dealerDebts[1];
    expect(created.entryRateMinor).toBe(rate);
    expect('entryRateMinor' in created).toBe(rate !== undefined);
  });

  it.each<[string, unknown]>([
    ['a current rate not above 0', { ...state.exchangeRates, USD: { minorRate: 0, updatedAt: '' } }],
    // A restored payload may lack the rates altogether; normalisation passes it.
    ['no rates at all', undefined],
    ['rates of null', null],
  ])('stores no entry rate with %s', (_, exchangeRates) => {
    const broken = { ...state, exchangeRates } as AppState;
    expect('entryRateMinor' in createDealerDebt(broken, { ...debt, currency: 'USD' }).dealerDebts[1]).toBe(false);
  });

  it('makes a new dealer with its debt', () => {
    const next = createDealerDebt(state, {
      ...debt,
      dealerId: undefined,
      dealer: { name: ' Nova Lojistik ', contact: ' ops@nova.example ', note: '' },
    });
    const dealer = next.dealers[1];
    expect(Object.keys(dealer)).toEqual(['id', 'name', 'contact', 'active', 'origin']);
    expect(dealer).toMatchObject({ name: 'Nova Lojistik', contact: 'ops@nova.example', active: true, origin: 'user' });
    expect(dealer.id).toMatch(new RegExp(`^dealer-${UUID}$`));
    expect(next.dealerDebts[1].dealerId).toBe(dealer.id);
  });
});

const receivable: NewReceivableInput = {
  marketplaceId: 'market-a',
  amountMinor: 3_842_000,
  currency: 'TRY',
  expectedDate: '2026-07-15',
  description: '28. hafta hakedişi',
  certainty: 'confirmed',
};

const newMarketplace = {
  name: ' N11 ',
  paymentWeekday: 4,
  waitingDays: 7,
  shiftStrategy: 'same-day-next-week' as const,
  note: ' Haftalık ',
};

describe('createReceivable', () => {
  const faults: Fault<NewReceivableInput>[] = [
    ['Tahsilat tutarı sıfırdan büyük olmalıdır.', (input) => (input.amountMinor = MAX_SAFE + 1)],
    ['Beklenen tarih zorunludur.', (input) => (input.expectedDate = ' 2026-07-15')],
    ['Açıklama zorunludur.', (input) => (input.description = '')],
    ['Ödeme günü geçersizdir.', (input) => (input.marketplace!.paymentWeekday = 7)],
    ['Bekleme süresi sıfır veya daha büyük olmalıdır.', (input) => (input.marketplace!.waitingDays = -1)],
    ['Pazaryeri adı zorunludur.', (input) => (input.marketplace!.name = ' ')],
  ];
  const forNewMarketplace = { ...receivable, marketplaceId: undefined, marketplace: newMarketplace };

  it.each(faultCases(forNewMarketplace, faults))('refuses with %j first', (message, input) => {
    expect(refusal(() => createReceivable(state, input))).toBe(message);
  });

  it.each<[string, Partial<NewReceivableInput>, string]>([
    ['a marketplace that does not exist', { marketplaceId: 'market-gone' }, 'Pazaryeri bulunamadı.'],
    ['neither marketplace', { marketplaceId: undefined }, 'Mevcut veya yeni bir pazaryeri seçin.'],
  ])('refuses %s', (_, patch, message) => {
    expect(refusal(() => createReceivable(state, { ...receivable, ...patch }))).toBe(message);
  });

  it('appends the receivable, members in order, nothing collected', () => {
    const created = createReceivable(state, receivable).receivables[1];
    expect(Object.keys(created)).toEqual([
      'id', 'marketplaceId', 'expectedDate', 'amountMinor', 'currency', 'collectedMinor', 'collections', 'source',
      'description', 'certainty', 'origin',
    ]);
    expect(created).toMatchObject({ collectedMinor: 0, collections: [], source: 'manual', certainty: 'confirmed' });
    expect(created.id).toMatch(new RegExp(`^recv-${UUID}$`));
  });

  it('makes a new marketplace with its receivable', () => {
    const next = createReceivable(state, forNewMarketplace);
    const marketplace = next.marketplaces[1];
    expect(Object.keys(marketplace)).toEqual([
      'id', 'name', 'active', 'paymentWeekday', 'waitingDays', 'shiftStrategy', 'note', 'origin',
    ]);
    expect(marketplace).toMatchObject({ name: 'N11', note: 'Haftalık', active: true, origin: 'user' });
    expect(marketplace.id).toMatch(new RegExp(`^market-${UUID}$`));
    expect(next.receivables[1].marketplaceId).toBe(marketplace.id);
    // The day is taken as entered, not derived from the marketplace's rules.
    expect(next.receivables[1].expectedDate).toBe('2026-07-15');
  });
});
