// The new-record form: its values when the drawer is shown, and the one
// creation the chosen kind asks for. Only the chosen kind's fields count;
// the texts of the other kinds stay in the form but are never sent.

import {
  createCard,
  createDealerDebt,
  createReceivable,
  createStatement,
  parseMoneyInput,
  type NewCardInput,
  type NewDealerDebtInput,
  type NewReceivableInput,
  type NewStatementFields,
  type NewStatementInput,
} from '../../engine';
import { NEW_OPTION_VALUE, parseOptionalRate, type SubmissionTexts } from '../../shell/drawer';
import type { AppState, Certainty, Currency, IsoDay, ShiftStrategy } from '../../state/types';

export type NewRecordKind = 'dealer' | 'marketplace' | 'card' | 'statement';

export interface NewRecordValues {
  kind: NewRecordKind;
  // A credit card.
  bank: string;
  cardName: string;
  last4: string;
  limit: string;
  statementDay: string;
  dueDay: string;
  cardStrategy: ShiftStrategy;
  cardNote: string;
  withStatement: boolean;
  // One set of statement values: a card's first statement and a further statement show the same texts.
  cardId: string;
  statementDate: string;
  dueDate: string;
  statementDebt: string;
  currentDebt: string;
  minimumPayment: string;
  // A dealer debt, with an existing or a new dealer.
  dealerId: string;
  dealerName: string;
  dealerContact: string;
  dealerNote: string;
  debtAmount: string;
  debtCurrency: Currency;
  debtDate: string;
  termDays: string;
  entryRate: string;
  debtDescription: string;
  documentNo: string;
  // A receivable, with an existing or a new marketplace.
  marketplaceId: string;
  marketplaceName: string;
  paymentWeekday: string;
  waitingDays: string;
  marketplaceStrategy: ShiftStrategy;
  marketplaceNote: string;
  receivableAmount: string;
  receivableCurrency: Currency;
  expectedDate: string;
  certainty: Certainty;
  receivableDescription: string;
}

/** The form as the drawer opens: the first card, dealer and marketplace in stored order, the date defaults at today. */
export function initialNewRecordValues(state: AppState, today: IsoDay): NewRecordValues {
  return {
    kind: 'dealer',
    bank: '',
    cardName: '',
    last4: '',
    limit: '',
    statementDay: '1',
    dueDay: '10',
    cardStrategy: 'next-business-day',
    cardNote: '',
    withStatement: false,
    cardId: state.cards[0]?.id ?? '',
    statementDate: today,
    dueDate: today,
    statementDebt: '',
    currentDebt: '',
    minimumPayment: '',
    dealerId: state.dealers[0]?.id ?? NEW_OPTION_VALUE,
    dealerName: '',
    dealerContact: '',
    dealerNote: '',
    debtAmount: '',
    debtCurrency: 'TRY',
    debtDate: today,
    termDays: '30',
    entryRate: '',
    debtDescription: '',
    documentNo: '',
    marketplaceId: state.marketplaces[0]?.id ?? NEW_OPTION_VALUE,
    marketplaceName: '',
    paymentWeekday: '2',
    waitingDays: '7',
    marketplaceStrategy: 'next-business-day',
    marketplaceNote: '',
    receivableAmount: '',
    receivableCurrency: 'TRY',
    expectedDate: today,
    certainty: 'confirmed',
    receivableDescription: '',
  };
}

/** The creation of the chosen kind with its input. */
export type NewRecordRequest =
  | { kind: 'dealer'; input: NewDealerDebtInput }
  | { kind: 'marketplace'; input: NewReceivableInput }
  | { kind: 'card'; input: NewCardInput }
  | { kind: 'statement'; input: NewStatementInput };

function statementFields(values: NewRecordValues): NewStatementFields {
  return {
    statementDate: values.statementDate,
    dueDate: values.dueDate,
    statementMinor: parseMoneyInput(values.statementDebt),
    currentMinor: parseMoneyInput(values.currentDebt),
    minimumMinor: parseMoneyInput(values.minimumPayment),
  };
}

function dealerDebtInput(values: NewRecordValues): NewDealerDebtInput {
  const newDealer = values.dealerId === NEW_OPTION_VALUE;
  return {
    ...(newDealer
      ? { dealer: { name: values.dealerName, contact: values.dealerContact, note: values.dealerNote } }
      : { dealerId: values.dealerId }),
    amountMinor: parseMoneyInput(values.debtAmount),
    currency: values.debtCurrency,
    debtDate: values.debtDate,
    termDays: Number(values.termDays),
    ...(values.debtCurrency === 'TRY' ? {} : { entryRateMinor: parseOptionalRate(values.entryRate) }),
    description: values.debtDescription,
    documentNo: values.documentNo,
  };
}

function receivableInput(values: NewRecordValues): NewReceivableInput {
  const newMarketplace = values.marketplaceId === NEW_OPTION_VALUE;
  return {
    ...(newMarketplace
      ? {
          marketplace: {
            name: values.marketplaceName,
            paymentWeekday: Number(values.paymentWeekday),
            waitingDays: Number(values.waitingDays),
            shiftStrategy: values.marketplaceStrategy,
            note: values.marketplaceNote,
          },
        }
      : { marketplaceId: values.marketplaceId }),
    amountMinor: parseMoneyInput(values.receivableAmount),
    currency: values.receivableCurrency,
    expectedDate: values.expectedDate,
    description: values.receivableDescription,
    certainty: values.certainty,
  };
}

function cardInput(values: NewRecordValues): NewCardInput {
  return {
    bank: values.bank,
    name: values.cardName,
    last4: values.last4,
    limitMinor: parseMoneyInput(values.limit),
    statementDay: Number(values.statementDay),
    dueDay: Number(values.dueDay),
    shiftStrategy: values.cardStrategy,
    note: values.cardNote,
    ...(values.withStatement ? { statement: statementFields(values) } : {}),
  };
}

export function newRecordRequest(values: NewRecordValues): NewRecordRequest {
  switch (values.kind) {
    case 'dealer':
      return { kind: 'dealer', input: dealerDebtInput(values) };
    case 'marketplace':
      return { kind: 'marketplace', input: receivableInput(values) };
    case 'card':
      return { kind: 'card', input: cardInput(values) };
    case 'statement':
      return { kind: 'statement', input: { cardId: values.cardId, ...statementFields(values) } };
  }
}

const SUCCESS_TEXTS: Record<NewRecordKind, string> = {
  dealer: 'Bayi borcu eklendi.',
  marketplace: 'Beklenen tahsilat eklendi.',
  card: 'Kart kaydı oluşturuldu.',
  statement: 'Yeni kart dönemi eklendi.',
};

export function newRecordTexts(kind: NewRecordKind): SubmissionTexts {
  return { success: SUCCESS_TEXTS[kind], fallback: 'Kayıt oluşturulamadı.' };
}

export function createNewRecord(state: AppState, request: NewRecordRequest): AppState {
  switch (request.kind) {
    case 'dealer':
      return createDealerDebt(state, request.input);
    case 'marketplace':
      return createReceivable(state, request.input);
    case 'card':
      return createCard(state, request.input);
    case 'statement':
      return createStatement(state, request.input);
  }
}
