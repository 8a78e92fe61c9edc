// Payments, collections and deletions on records that exist. Like every
// record operation they work on a deep copy and throw the Turkish message of
// the first failed check, leaving the caller's state untouched.

import { withOwnRecordLists } from '../state/recordCopy';
import { makePrefixedId, type AppState, type IsoDay, type PaymentEntry } from '../state/types';
import {
  CARD_NOT_FOUND,
  DEBT_NOT_FOUND,
  RECEIVABLE_NOT_FOUND,
  STATEMENT_NOT_FOUND,
  optionalTrimmed,
  refuse,
  requireWithinRemaining,
} from './checks';
import { paidAmounts, sumMinor } from './status';

/** What a payment, edit or deletion concerns; any other text is taken as `receivable`. */
export type RecordKind = 'card' | 'dealer' | 'receivable';

/**
 * A record as the pages name it: a card (with, optionally, one of its
 * statements), a dealer debt or a receivable.
 */
export interface RecordRef {
  kind: RecordKind;
  id: string;
  statementId?: string;
}

export interface PaymentInput {
  kind: RecordKind;
  /** The statement's identifier for `card`, not the card's. */
  id: string;
  amountMinor: number;
  date: IsoDay;
  note?: string;
}

function paymentEntry(input: PaymentInput): PaymentEntry {
  const note = optionalTrimmed(input.note);
  return {
    id: makePrefixedId('payment'),
    date: input.date,
    amountMinor: input.amountMinor,
    ...(note === undefined ? {} : { note }),
  };
}

/**
 * Records a payment on a statement or a debt, or a collection on a
 * receivable. Nothing may be paid beyond the open amount, so an item that is
 * already complete takes no further payment.
 */
export function addPayment(state: AppState, input: PaymentInput): AppState {
  const next = withOwnRecordLists(state);
  if (input.kind === 'card') {
    const statement = next.statements.find((candidate) => candidate.id === input.id) ?? refuse(STATEMENT_NOT_FOUND);
    requireWithinRemaining(input.amountMinor, statement.statementMinor - sumMinor(paidAmounts(statement.payments)));
    statement.payments.push(paymentEntry(input));
  } else if (input.kind === 'dealer') {
    const debt = next.dealerDebts.find((candidate) => candidate.id === input.id) ?? refuse(DEBT_NOT_FOUND);
    requireWithinRemaining(input.amountMinor, debt.amountMinor - sumMinor(paidAmounts(debt.payments)));
    debt.payments.push(paymentEntry(input));
  } else {
    const receivable =
      next.receivables.find((candidate) => candidate.id === input.id) ?? refuse(RECEIVABLE_NOT_FOUND);
    requireWithinRemaining(input.amountMinor, receivable.amountMinor - receivable.collectedMinor);
    receivable.collectedMinor = sumMinor([receivable.collectedMinor, input.amountMinor]);
    receivable.collections.push(paymentEntry(input));
  }
  return next;
}

function removeWhere<T>(list: T[], remove: (item: T) => boolean): T[] {
  return list.filter((item) => !remove(item));
}

/**
 * The list without its first match. A restored payload may hold two records
 * under one identifier; the drawer shows the first, and only that one goes.
 */
function removeFirst<T>(list: T[], remove: (item: T) => boolean): T[] {
  const index = list.findIndex(remove);
  return index < 0 ? list : [...list.slice(0, index), ...list.slice(index + 1)];
}

/**
 * Deletes one statement, a card with all its statements, a debt or a
 * receivable. Dealers and marketplaces are never deleted: their other
 * records and the import history still refer to them. A `statementId` that
 * is present but names nothing is refused rather than read as "the whole
 * card", so a stale reference can never wipe a card.
 */
export function deleteRecord(state: AppState, ref: RecordRef): AppState {
  const next = withOwnRecordLists(state);
  if (ref.kind === 'card') {
    if (!next.cards.some((card) => card.id === ref.id)) refuse(CARD_NOT_FOUND);
    if (ref.statementId !== undefined) {
      const statementId = ref.statementId;
      const isNamed = (statement: AppState['statements'][number]) => statement.id === statementId && statement.cardId === ref.id;
      if (!next.statements.some(isNamed)) refuse(STATEMENT_NOT_FOUND);
      next.statements = removeFirst(next.statements, isNamed);
    } else {
      next.cards = removeFirst(next.cards, (card) => card.id === ref.id);
      // Statements go with their card, unless another card still carries its identifier.
      if (!next.cards.some((card) => card.id === ref.id)) {
        next.statements = removeWhere(next.statements, (statement) => statement.cardId === ref.id);
      }
    }
  } else if (ref.kind === 'dealer') {
    if (!next.dealerDebts.some((debt) => debt.id === ref.id)) refuse(DEBT_NOT_FOUND);
    next.dealerDebts = removeFirst(next.dealerDebts, (debt) => debt.id === ref.id);
  } else {
    if (!next.receivables.some((receivable) => receivable.id === ref.id)) refuse(RECEIVABLE_NOT_FOUND);
    next.receivables = removeFirst(next.receivables, (receivable) => receivable.id === ref.id);
  }
  return next;
}
