// What the card page derives from the state: each card's statements newest
// first, with the remaining amount and status of each, and the limit usage of
// the newest. The statements are grouped in one pass over the list, so a
// business with thousands of statements costs one sort per card, not one scan
// of every statement per card.

import { paidAmounts, paymentStatus, remainingMinor, sumMinor, type PaymentStatus } from '../../engine';
import type { CardStatement, CreditCard, IsoDay } from '../../state/types';

export interface StatementFigures {
  statement: CardStatement;
  remainingMinor: number;
  status: PaymentStatus;
}

export interface CardFigures {
  card: CreditCard;
  /** The newest statement; none for a card that has no statement yet. */
  current?: StatementFigures;
  /** Every other statement, newest first. */
  older: StatementFigures[];
}

/**
 * Where a statement sorts: its day text, or, for a stored value that is not a
 * text, a place after every day (the empty text). Left as it is, such a value
 * would compare equal to every day and could carry the others out of order.
 */
function sortKey(day: IsoDay): string {
  return typeof day === 'string' ? day : '';
}

/** Newest statement day first; statements of one day keep their stored order (the sort is stable). */
function newestFirst(a: CardStatement, b: CardStatement): number {
  const x = sortKey(a.statementDate);
  const y = sortKey(b.statementDate);
  return x < y ? 1 : x > y ? -1 : 0;
}

function statementFigures(statement: CardStatement, today: IsoDay): StatementFigures {
  const paid = paidAmounts(statement.payments);
  return {
    statement,
    remainingMinor: remainingMinor(statement.statementMinor, paid),
    status: paymentStatus(statement.statementMinor, sumMinor(paid), statement.dueDate, today, statement.minimumMinor),
  };
}

export function cardFigures(
  cards: readonly CreditCard[],
  statements: readonly CardStatement[],
  today: IsoDay,
): CardFigures[] {
  const byCard = new Map<string, CardStatement[]>();
  for (const statement of statements) {
    const list = byCard.get(statement.cardId);
    if (list) list.push(statement);
    else byCard.set(statement.cardId, [statement]);
  }
  return cards.map((card) => {
    const [current, ...older] = (byCard.get(card.id) ?? []).sort(newestFirst).map((s) => statementFigures(s, today));
    return current ? { card, current, older } : { card, older };
  });
}

/**
 * The limit used, in whole percent rounded half up, uncapped; NaN for a limit
 * that is not above 0. Whole amounts go through BigInt, since the product by
 * 200 can pass 2^53 for large amounts.
 */
export function usagePercent(currentMinor: number, limitMinor: number): number {
  if (!(limitMinor > 0) || !Number.isFinite(currentMinor)) return Number.NaN;
  if (!Number.isSafeInteger(currentMinor) || !Number.isSafeInteger(limitMinor)) {
    return Math.floor((currentMinor * 100) / limitMinor + 0.5);
  }
  const numerator = 200n * BigInt(currentMinor) + BigInt(limitMinor);
  const denominator = 2n * BigInt(limitMinor);
  const quotient = numerator / denominator;
  // BigInt division truncates toward zero; a negative amount wants the floor.
  return Number(numerator % denominator < 0n ? quotient - 1n : quotient);
}
