import { describe, expect, it } from 'vitest';
import { NEW_OPTION_VALUE } from '../../shell/drawer';
import { createDefaultState } from '../../state/defaultState';
import { initialNewRecordValues, newRecordRequest, type NewRecordValues } from './newRecordForm';

const demo = createDefaultState();
const opened = (changes: Partial<NewRecordValues>): NewRecordValues => ({
  ...initialNewRecordValues(demo, '2026-07-12'),
  ...changes,
});

describe('the new-record form', () => {
  it('opens on the first dealer, marketplace and card, or on a new dealer and marketplace when there are none', () => {
    const values = initialNewRecordValues(demo, '2026-07-12');
    expect([values.dealerId, values.marketplaceId, values.cardId]).toEqual([
      demo.dealers[0].id,
      demo.marketplaces[0].id,
      demo.cards[0].id,
    ]);
    expect([values.debtDate, values.expectedDate, values.statementDate, values.dueDate]).toEqual(Array(4).fill('2026-07-12'));
    const empty = { ...demo, dealers: [], marketplaces: [], cards: [] };
    const bare = initialNewRecordValues(empty, '2026-07-12');
    expect([bare.dealerId, bare.marketplaceId, bare.cardId]).toEqual([NEW_OPTION_VALUE, NEW_OPTION_VALUE, '']);
  });

  // Texts typed into a kind, a sub-section or a field that is hidden stay in the form but are never sent.
  it.each([
    {
      case: 'an existing dealer after new-dealer texts were typed, in TRY with a rate typed',
      values: opened({ dealerName: 'Yeni', dealerContact: '0555', debtAmount: '1.250,50', entryRate: '41,45', debtDescription: 'Kumaş', termDays: '45' }),
      sent: { dealerId: demo.dealers[0].id, amountMinor: 125050, currency: 'TRY', debtDate: '2026-07-12', termDays: 45, description: 'Kumaş', documentNo: '' },
    },
    {
      case: 'a new dealer in USD whose prefilled rate was cleared',
      values: opened({ dealerId: NEW_OPTION_VALUE, dealerName: ' Yeni ', debtCurrency: 'USD', entryRate: '', debtAmount: '100', debtDescription: 'x' }),
      sent: { dealer: { name: ' Yeni ', contact: '', note: '' }, amountMinor: 10000, currency: 'USD', entryRateMinor: undefined, debtDate: '2026-07-12', termDays: 30, description: 'x', documentNo: '' },
    },
    {
      case: 'a EUR debt with a typed rate',
      values: opened({ debtCurrency: 'EUR', entryRate: '48.5', debtAmount: '10', debtDescription: 'x' }),
      sent: { dealerId: demo.dealers[0].id, amountMinor: 1000, currency: 'EUR', entryRateMinor: 4850, debtDate: '2026-07-12', termDays: 30, description: 'x', documentNo: '' },
    },
  ])('dealer debt: $case', ({ values, sent }) => {
    const request = newRecordRequest(values);
    expect(request).toEqual({ kind: 'dealer', input: sent });
    expect(Object.keys(request.input)).not.toContain(values.dealerId === NEW_OPTION_VALUE ? 'dealerId' : 'dealer');
    if (values.debtCurrency === 'TRY') expect(Object.keys(request.input)).not.toContain('entryRateMinor');
  });

  it('sends a new marketplace with its rule read as numbers, and an existing one by its identifier only', () => {
    const fresh = opened({ kind: 'marketplace', marketplaceId: NEW_OPTION_VALUE, marketplaceName: 'Pazarama', paymentWeekday: '4', waitingDays: '10', receivableAmount: '99,9', receivableDescription: 'Hakediş', certainty: 'estimated' });
    expect(newRecordRequest(fresh)).toEqual({
      kind: 'marketplace',
      input: {
        marketplace: { name: 'Pazarama', paymentWeekday: 4, waitingDays: 10, shiftStrategy: 'next-business-day', note: '' },
        amountMinor: 9990,
        currency: 'TRY',
        expectedDate: '2026-07-12',
        description: 'Hakediş',
        certainty: 'estimated',
      },
    });
    const existing = newRecordRequest({ ...fresh, marketplaceId: demo.marketplaces[1].id });
    expect(existing.input).toMatchObject({ marketplaceId: demo.marketplaces[1].id });
    expect(Object.keys(existing.input)).not.toContain('marketplace');
  });

  it('shares the statement values between a card\'s first statement and a further statement, sent only when asked for', () => {
    const statementTexts = { statementDate: '2026-07-05', dueDate: '2026-07-15', statementDebt: '2.000,00', currentDebt: '2500', minimumPayment: '400' };
    const statement = { statementDate: '2026-07-05', dueDate: '2026-07-15', statementMinor: 200000, currentMinor: 250000, minimumMinor: 40000 };
    const card = opened({ kind: 'card', bank: 'Banka', cardName: 'Kart', limit: '50000', statementDay: '5', dueDay: '15', ...statementTexts });

    expect(newRecordRequest(card).input).not.toHaveProperty('statement');
    expect(newRecordRequest({ ...card, withStatement: true })).toEqual({
      kind: 'card',
      input: { bank: 'Banka', name: 'Kart', last4: '', limitMinor: 5000000, statementDay: 5, dueDay: 15, shiftStrategy: 'next-business-day', note: '', statement },
    });
    expect(newRecordRequest({ ...card, kind: 'statement' })).toEqual({
      kind: 'statement',
      input: { cardId: demo.cards[0].id, ...statement },
    });
  });
});
