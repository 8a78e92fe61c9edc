// Edits of a card (with its statement in play), of a dealer debt (with its
// dealer) and of a receivable (with its marketplace). The checks run in a
// fixed order on a deep copy, so an edit refused at its statement leaves the
// caller's card untouched even though the copy's card fields were already set.

import { withOwnRecordLists } from '../state/recordCopy';
import type { AppState, CardStatement, Certainty, Currency, IsoDay, ShiftStrategy } from '../state/types';
import {
  CARD_NOT_FOUND,
  DEBT_NOT_FOUND,
  DUE_DAY_LABEL,
  RECEIVABLE_NOT_FOUND,
  STATEMENT_NOT_FOUND,
  dueDateAfterTerm,
  isBlank,
  isDay,
  isLast4,
  isWholeInRange,
  optionalTrimmed,
  refuse,
  requireDayOfMonth,
  requirePositiveAmount,
  requireTermDays,
  resolveEntryRate,
  setOptional,
} from './checks';
import { paidAmounts, sumMinor } from './status';

export interface CardEdit {
  kind: 'card';
  id: string;
  /** The statement in play; without it, the card's current statement. */
  statementId?: string;
  bank: string;
  name: string;
  last4: string;
  limitMinor: number;
  statementDay: number;
  dueDay: number;
  shiftStrategy: ShiftStrategy;
  active: boolean;
  note: string;
  statementDate?: IsoDay;
  statementMinor?: number;
  currentMinor?: number;
  minimumMinor?: number;
  dueDate?: IsoDay;
}

export interface DealerDebtEdit {
  kind: 'dealer';
  id: string;
  dealerName: string;
  contact: string;
  dealerNote: string;
  active: boolean;
  amountMinor: number;
  currency: Currency;
  debtDate: IsoDay;
  termDays: number;
  entryRateMinor?: number;
  description: string;
  documentNo: string;
}

export interface ReceivableEdit {
  kind: 'receivable';
  id: string;
  marketplaceName: string;
  paymentWeekday: number;
  waitingDays: number;
  shiftStrategy: ShiftStrategy;
  active: boolean;
  marketplaceNote: string;
  amountMinor: number;
  currency: Currency;
  expectedDate: IsoDay;
  description: string;
  certainty: Certainty;
}

export type RecordEdit = CardEdit | DealerDebtEdit | ReceivableEdit;

/** A card's current statement: the latest statement date, the first stored among equals. */
export function currentStatementOf(statements: readonly CardStatement[], cardId: string): CardStatement | undefined {
  let current: CardStatement | undefined;
  for (const statement of statements) {
    if (statement.cardId === cardId && (!current || statement.statementDate > current.statementDate)) {
      current = statement;
    }
  }
  return current;
}

function editCard(next: AppState, edit: CardEdit): AppState {
  const card = next.cards.find((candidate) => candidate.id === edit.id);
  const statement =
    edit.statementId === undefined
      ? currentStatementOf(next.statements, edit.id)
      : next.statements.find((candidate) => candidate.id === edit.statementId && candidate.cardId === edit.id);
  if (!card) return refuse(CARD_NOT_FOUND);
  if (edit.statementId !== undefined && !statement) refuse(STATEMENT_NOT_FOUND);
  requirePositiveAmount(edit.limitMinor);
  requireDayOfMonth(edit.statementDay, 'Hesap kesim günü');
  requireDayOfMonth(edit.dueDay, DUE_DAY_LABEL);
  if (isBlank(edit.bank) || isBlank(edit.name)) refuse('Kart alanları boş bırakılamaz.');
  // Unlike creation, a last4 of blanks only is refused: the field was touched.
  if (edit.last4 !== '' && !isLast4(edit.last4.trim())) refuse('Son dört hane 4 rakam olmalıdır.');

  card.bank = edit.bank.trim();
  card.name = edit.name.trim();
  setOptional(card, 'last4', optionalTrimmed(edit.last4));
  card.limitMinor = edit.limitMinor;
  card.statementDay = edit.statementDay;
  card.dueDay = edit.dueDay;
  card.shiftStrategy = edit.shiftStrategy;
  card.active = edit.active;
  setOptional(card, 'note', optionalTrimmed(edit.note));
  if (!statement) return next;

  const { statementDate, dueDate, statementMinor, currentMinor, minimumMinor } = edit;
  // A day field that is not a day counts as left empty: storing it would
  // give a statement that no list or status can place.
  if (
    statementMinor === undefined ||
    currentMinor === undefined ||
    minimumMinor === undefined ||
    !isDay(statementDate) ||
    !isDay(dueDate)
  ) {
    return refuse('Ekstre alanları boş bırakılamaz.');
  }
  requirePositiveAmount(statementMinor);
  requirePositiveAmount(currentMinor);
  requirePositiveAmount(minimumMinor);
  if (statementMinor < sumMinor(paidAmounts(statement.payments))) {
    refuse('Ekstre tutarı yapılmış ödemelerden düşük olamaz.');
  }
  if (minimumMinor > statementMinor) refuse('Asgari tutar ekstre tutarını aşamaz.');

  statement.statementDate = statementDate;
  statement.statementMinor = statementMinor;
  statement.currentMinor = currentMinor;
  statement.minimumMinor = minimumMinor;
  statement.dueDate = dueDate;
  return next;
}

function editDealerDebt(next: AppState, edit: DealerDebtEdit): AppState {
  const debt = next.dealerDebts.find((candidate) => candidate.id === edit.id);
  const dealer = debt && next.dealers.find((candidate) => candidate.id === debt.dealerId);
  if (!debt || !dealer) return refuse(DEBT_NOT_FOUND);
  requirePositiveAmount(edit.amountMinor);
  if (edit.amountMinor < sumMinor(paidAmounts(debt.payments))) {
    refuse('Borç tutarı yapılmış ödemelerden düşük olamaz.');
  }
  if (isBlank(edit.dealerName) || isBlank(edit.description) || !isDay(edit.debtDate)) {
    refuse('Borç alanları boş bırakılamaz.');
  }
  requireTermDays(edit.termDays);
  const dueDate = dueDateAfterTerm(edit.debtDate, edit.termDays);

  dealer.name = edit.dealerName.trim();
  setOptional(dealer, 'contact', optionalTrimmed(edit.contact));
  setOptional(dealer, 'note', optionalTrimmed(edit.dealerNote));
  dealer.active = edit.active;

  debt.amountMinor = edit.amountMinor;
  debt.currency = edit.currency;
  debt.debtDate = edit.debtDate;
  debt.termDays = edit.termDays;
  debt.dueDate = dueDate;
  setOptional(
    debt,
    'entryRateMinor',
    edit.currency === 'TRY' ? undefined : resolveEntryRate(next, edit.currency, edit.entryRateMinor, debt.entryRateMinor),
  );
  debt.description = edit.description.trim();
  setOptional(debt, 'documentNo', optionalTrimmed(edit.documentNo));
  return next;
}

function editReceivable(next: AppState, edit: ReceivableEdit): AppState {
  const receivable = next.receivables.find((candidate) => candidate.id === edit.id);
  const marketplace = receivable && next.marketplaces.find((candidate) => candidate.id === receivable.marketplaceId);
  if (!receivable || !marketplace) return refuse(RECEIVABLE_NOT_FOUND);
  requirePositiveAmount(edit.amountMinor);
  if (edit.amountMinor < receivable.collectedMinor) refuse('Tahsilat tutarı alınmış ödemelerden düşük olamaz.');
  if (isBlank(edit.marketplaceName) || isBlank(edit.description) || !isDay(edit.expectedDate)) {
    refuse('Tahsilat alanları boş bırakılamaz.');
  }
  if (!isWholeInRange(edit.paymentWeekday, 0, 6)) refuse('Ödeme günü geçersizdir.');
  if (!isWholeInRange(edit.waitingDays, 0)) refuse('Bekleme süresi geçersizdir.');

  // The marketplace's members belong to all its receivables and to later imports.
  marketplace.name = edit.marketplaceName.trim();
  marketplace.paymentWeekday = edit.paymentWeekday;
  marketplace.waitingDays = edit.waitingDays;
  marketplace.shiftStrategy = edit.shiftStrategy;
  marketplace.active = edit.active;
  setOptional(marketplace, 'note', optionalTrimmed(edit.marketplaceNote));

  // The collected sum stays as recorded; an edit never recomputes it.
  receivable.amountMinor = edit.amountMinor;
  receivable.currency = edit.currency;
  receivable.expectedDate = edit.expectedDate;
  receivable.description = edit.description.trim();
  setOptional(receivable, 'certainty', edit.certainty);
  return next;
}

export function editRecord(state: AppState, edit: RecordEdit): AppState {
  const next = withOwnRecordLists(state);
  if (edit.kind === 'card') return editCard(next, edit);
  if (edit.kind === 'dealer') return editDealerDebt(next, edit);
  return editReceivable(next, edit);
}
