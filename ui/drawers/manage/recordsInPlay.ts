// The records a manage target concerns, looked up in the state shown at every
// redraw, and what the drawer derives from them.

import { currentStatementOf, paidAmounts, remainingMinor } from '../../engine';
import type { ManageTarget } from '../../shell/manageTarget';
import type {
  AppState,
  CardStatement,
  CreditCard,
  Currency,
  Dealer,
  DealerDebt,
  Marketplace,
  PaymentEntry,
  Receivable,
} from '../../state/types';

export type RecordsInPlay =
  | { kind: 'card'; card: CreditCard; statement: CardStatement | undefined }
  | { kind: 'dealer'; debt: DealerDebt; dealer: Dealer }
  | { kind: 'receivable'; receivable: Receivable; marketplace: Marketplace };

function cardRecords(state: AppState, target: ManageTarget): RecordsInPlay | undefined {
  const card = state.cards.find((candidate) => candidate.id === target.id);
  if (!card) return undefined;
  const statement =
    target.statementId === undefined
      ? currentStatementOf(state.statements, card.id)
      : state.statements.find((candidate) => candidate.id === target.statementId && candidate.cardId === card.id);
  return { kind: 'card', card, statement };
}

/**
 * The target's records, or undefined when the drawer has nothing to show:
 * a missing record, a debt or receivable whose dealer or marketplace is
 * missing, or a card payment without a statement to pay.
 */
export function findRecordsInPlay(state: AppState, target: ManageTarget): RecordsInPlay | undefined {
  if (target.kind === 'card') {
    const records = cardRecords(state, target);
    return records?.kind === 'card' && target.mode === 'payment' && !records.statement ? undefined : records;
  }
  if (target.kind === 'dealer') {
    const debt = state.dealerDebts.find((candidate) => candidate.id === target.id);
    const dealer = debt && state.dealers.find((candidate) => candidate.id === debt.dealerId);
    return debt && dealer ? { kind: 'dealer', debt, dealer } : undefined;
  }
  const receivable = state.receivables.find((candidate) => candidate.id === target.id);
  const marketplace = receivable && state.marketplaces.find((candidate) => candidate.id === receivable.marketplaceId);
  return receivable && marketplace ? { kind: 'receivable', receivable, marketplace } : undefined;
}

/** The name the drawer's sub-line and delete question carry. */
export function subjectOf(records: RecordsInPlay): string {
  if (records.kind === 'card') return records.card.name;
  if (records.kind === 'dealer') return records.dealer.name;
  return records.marketplace.name;
}

/** What a payment or collection concerns: its currency, what is still open, and the entries so far. */
export interface PaymentView {
  currency: Currency;
  remainingMinor: number;
  history: readonly PaymentEntry[];
}

export function paymentViewOf(records: RecordsInPlay): PaymentView | undefined {
  if (records.kind === 'card') {
    const statement = records.statement;
    if (!statement) return undefined;
    const paid = paidAmounts(statement.payments);
    return { currency: 'TRY', remainingMinor: remainingMinor(statement.statementMinor, paid), history: statement.payments };
  }
  if (records.kind === 'dealer') {
    const { debt } = records;
    return { currency: debt.currency, remainingMinor: remainingMinor(debt.amountMinor, paidAmounts(debt.payments)), history: debt.payments };
  }
  const { receivable } = records;
  return {
    currency: receivable.currency,
    remainingMinor: remainingMinor(receivable.amountMinor, [receivable.collectedMinor]),
    history: receivable.collections,
  };
}

const TITLES = {
  edit: { card: 'Kart kaydını düzenle', dealer: 'Bayi borcunu düzenle', receivable: 'Tahsilatı düzenle' },
  payment: { card: 'Ödeme ekle', dealer: 'Ödeme ekle', receivable: 'Tahsilat ekle' },
  delete: { card: 'Kart kaydını sil', dealer: 'Bayi borcunu sil', receivable: 'Tahsilat kaydını sil' },
} as const;

/** The drawer's title, which is also the panel's accessible name. */
export function manageTitle(target: ManageTarget): string {
  if (target.mode === 'delete' && target.kind === 'card' && target.statementId !== undefined) return 'Kart dönemini sil';
  return TITLES[target.mode][target.kind];
}
