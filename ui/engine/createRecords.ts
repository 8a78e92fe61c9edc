// Adding records: a card (with, if asked, its first statement), a statement
// for an existing card, a dealer debt and a marketplace receivable. Each
// operation checks its input in a fixed order and works on a deep copy, so a
// refusal at any step leaves the caller's state as it was and writes nothing
// partly (no card without its refused statement, no dealer without its debt).

import { withOwnRecordLists } from '../state/recordCopy';
import { makePrefixedId } from '../state/types';
import type {
  AppState,
  CardStatement,
  Certainty,
  CreditCard,
  Currency,
  Dealer,
  DealerDebt,
  IsoDay,
  Marketplace,
  Receivable,
  ShiftStrategy,
} from '../state/types';
import {
  DUE_DATE_LABEL,
  DUE_DAY_LABEL,
  dueDateAfterTerm,
  isLast4,
  isWholeInRange,
  optionalTrimmed,
  refuse,
  requireDayOfMonth,
  requireIsoDay,
  requirePositive,
  requireTermDays,
  requireText,
  resolveEntryRate,
} from './checks';

export interface NewStatementFields {
  statementDate: IsoDay;
  dueDate: IsoDay;
  statementMinor: number;
  currentMinor: number;
  minimumMinor: number;
}

export interface NewCardInput {
  bank: string;
  name: string;
  last4?: string;
  limitMinor: number;
  statementDay: number;
  dueDay: number;
  shiftStrategy: ShiftStrategy;
  note?: string;
  statement?: NewStatementFields;
}

export interface NewStatementInput extends NewStatementFields {
  cardId: string;
}

export interface NewDealerInput {
  name: string;
  contact?: string;
  note?: string;
}

export interface NewDealerDebtInput {
  dealerId?: string;
  dealer?: NewDealerInput;
  amountMinor: number;
  currency: Currency;
  debtDate: IsoDay;
  termDays: number;
  entryRateMinor?: number;
  description: string;
  documentNo?: string;
}

export interface NewMarketplaceInput {
  name: string;
  paymentWeekday: number;
  waitingDays: number;
  shiftStrategy: ShiftStrategy;
  note?: string;
}

export interface NewReceivableInput {
  marketplaceId?: string;
  marketplace?: NewMarketplaceInput;
  amountMinor: number;
  currency: Currency;
  expectedDate: IsoDay;
  description: string;
  certainty: Certainty;
}

/** Optional members go in only when they have a value; absent ones are not written. */
function optionalMembers<T extends Record<string, unknown>>(members: T): Partial<T> {
  return Object.fromEntries(Object.entries(members).filter(([, value]) => value !== undefined)) as Partial<T>;
}

function requireMinimumWithinStatement(fields: NewStatementFields): void {
  if (fields.minimumMinor > fields.statementMinor) refuse('Asgari ödeme dönem borcundan büyük olamaz.');
}

function requireStatementAmounts(fields: NewStatementFields): void {
  requirePositive(fields.statementMinor, 'Dönem borcu');
  requirePositive(fields.currentMinor, 'Güncel borç');
  requirePositive(fields.minimumMinor, 'Asgari ödeme');
}

/**
 * The id of the chosen existing record, or of the new one made from `fresh`
 * and added to `records` (a list of the copy being built). A chosen id wins
 * over a new record; with neither, the operation is refused.
 */
function chosenOrAddedId<T extends { id: string }, F>(
  records: T[],
  chosenId: string | undefined,
  fresh: F | undefined,
  make: (fresh: F) => T,
  refusals: { notFound: string; noneChosen: string },
): string {
  if (chosenId) return records.some((record) => record.id === chosenId) ? chosenId : refuse(refusals.notFound);
  if (!fresh) return refuse(refusals.noneChosen);
  const record = make(fresh);
  records.push(record);
  return record.id;
}

function newStatement(cardId: string, fields: NewStatementFields): CardStatement {
  return {
    id: makePrefixedId('stmt'),
    cardId,
    statementDate: fields.statementDate,
    dueDate: fields.dueDate,
    statementMinor: fields.statementMinor,
    currentMinor: fields.currentMinor,
    minimumMinor: fields.minimumMinor,
    payments: [],
    source: 'manual',
    origin: 'user',
  };
}

export function createCard(state: AppState, input: NewCardInput): AppState {
  const bank = requireText(input.bank, 'Banka adı');
  const name = requireText(input.name, 'Kart adı');
  const limitMinor = requirePositive(input.limitMinor, 'Kart limiti');
  const statementDay = requireDayOfMonth(input.statementDay, 'Hesap kesim günü');
  const dueDay = requireDayOfMonth(input.dueDay, DUE_DAY_LABEL);
  const last4 = optionalTrimmed(input.last4);
  if (last4 !== undefined && !isLast4(last4)) refuse('Son dört hane 4 rakam olmalıdır.');

  const next = withOwnRecordLists(state);
  const card: CreditCard = {
    id: makePrefixedId('card'),
    bank,
    name,
    ...optionalMembers({ last4 }),
    limitMinor,
    statementDay,
    dueDay,
    shiftStrategy: input.shiftStrategy,
    active: true,
    ...optionalMembers({ note: optionalTrimmed(input.note) }),
    color: 'navy',
    origin: 'user',
  };
  next.cards.push(card);

  const statement = input.statement;
  if (statement) {
    requireStatementAmounts(statement);
    requireMinimumWithinStatement(statement);
    requireIsoDay(statement.statementDate, 'Hesap kesim tarihi');
    requireIsoDay(statement.dueDate, DUE_DATE_LABEL);
    next.statements.push(newStatement(card.id, statement));
  }
  return next;
}

export function createStatement(state: AppState, input: NewStatementInput): AppState {
  if (!state.cards.some((card) => card.id === input.cardId)) refuse('Kredi kartı bulunamadı.');
  requireIsoDay(input.statementDate, 'Hesap kesim tarihi');
  const taken = state.statements.some(
    (statement) => statement.cardId === input.cardId && statement.statementDate === input.statementDate,
  );
  if (taken) refuse('Bu hesap kesim tarihinde zaten ekstre var.');
  requireStatementAmounts(input);
  requireMinimumWithinStatement(input);
  requireIsoDay(input.dueDate, DUE_DATE_LABEL);

  const next = withOwnRecordLists(state);
  next.statements.push(newStatement(input.cardId, input));
  return next;
}

function newDealer(input: NewDealerInput): Dealer {
  return {
    id: makePrefixedId('dealer'),
    name: requireText(input.name, 'Bayi adı'),
    ...optionalMembers({ contact: optionalTrimmed(input.contact) }),
    active: true,
    ...optionalMembers({ note: optionalTrimmed(input.note) }),
    origin: 'user',
  };
}

export function createDealerDebt(state: AppState, input: NewDealerDebtInput): AppState {
  const amountMinor = requirePositive(input.amountMinor, 'Borç tutarı');
  const debtDate = requireIsoDay(input.debtDate, 'Borç tarihi');
  const termDays = requireTermDays(input.termDays);
  const dueDate = dueDateAfterTerm(debtDate, termDays);
  const entryRateMinor =
    input.currency === 'TRY' ? undefined : resolveEntryRate(state, input.currency, input.entryRateMinor);
  const description = requireText(input.description, 'Açıklama');

  const next = withOwnRecordLists(state);
  const debt: DealerDebt = {
    id: makePrefixedId('debt'),
    dealerId: chosenOrAddedId(next.dealers, input.dealerId, input.dealer, newDealer, {
      notFound: 'Bayi bulunamadı.',
      noneChosen: 'Mevcut veya yeni bir bayi seçin.',
    }),
    amountMinor,
    currency: input.currency,
    debtDate,
    termDays,
    dueDate,
    ...optionalMembers({ entryRateMinor }),
    description,
    ...optionalMembers({ documentNo: optionalTrimmed(input.documentNo) }),
    payments: [],
    source: 'manual',
    origin: 'user',
  };
  next.dealerDebts.push(debt);
  return next;
}

function newMarketplace(input: NewMarketplaceInput): Marketplace {
  if (!isWholeInRange(input.paymentWeekday, 0, 6)) refuse('Ödeme günü geçersizdir.');
  if (!isWholeInRange(input.waitingDays, 0)) refuse('Bekleme süresi sıfır veya daha büyük olmalıdır.');
  return {
    id: makePrefixedId('market'),
    name: requireText(input.name, 'Pazaryeri adı'),
    active: true,
    paymentWeekday: input.paymentWeekday,
    waitingDays: input.waitingDays,
    shiftStrategy: input.shiftStrategy,
    ...optionalMembers({ note: optionalTrimmed(input.note) }),
    origin: 'user',
  };
}

export function createReceivable(state: AppState, input: NewReceivableInput): AppState {
  const amountMinor = requirePositive(input.amountMinor, 'Tahsilat tutarı');
  const expectedDate = requireIsoDay(input.expectedDate, 'Beklenen tarih');
  const description = requireText(input.description, 'Açıklama');

  const next = withOwnRecordLists(state);
  const receivable: Receivable = {
    id: makePrefixedId('recv'),
    marketplaceId: chosenOrAddedId(next.marketplaces, input.marketplaceId, input.marketplace, newMarketplace, {
      notFound: 'Pazaryeri bulunamadı.',
      noneChosen: 'Mevcut veya yeni bir pazaryeri seçin.',
    }),
    expectedDate,
    amountMinor,
    currency: input.currency,
    collectedMinor: 0,
    collections: [],
    source: 'manual',
    description,
    ...optionalMembers({ certainty: input.certainty }),
    origin: 'user',
  };
  next.receivables.push(receivable);
  return next;
}
