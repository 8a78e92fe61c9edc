// How much of a statement, debt or receivable is still open, and how far it
// has been paid as of a given day.

import { daysBetween } from '../state/days';
import type { IsoDay, PaymentEntry } from '../state/types';

export type PaymentStatus = 'unpaid' | 'partial' | 'minimum-paid' | 'completed' | 'overdue';

/** The amounts of a record's payments or collections, in their order. */
export function paidAmounts(entries: readonly PaymentEntry[]): number[] {
  return entries.map((entry) => entry.amountMinor);
}

/**
 * The sum of the amounts. A restored payload may hold an amount as a text of
 * digits; it counts as its number, where a plain + would join the texts.
 */
export function sumMinor(amounts: readonly number[]): number {
  return amounts.reduce((sum, amount) => sum + Number(amount), 0);
}

/** The total less everything paid, never below 0. */
export function remainingMinor(totalMinor: number, paidMinor: readonly number[]): number {
  return Math.max(0, totalMinor - sumMinor(paidMinor));
}

/**
 * First match wins: paid in full beats a passed due day, which beats the
 * minimum reached. An item due today is not overdue yet.
 */
export function paymentStatus(
  totalMinor: number,
  paidMinor: number,
  dueDate: IsoDay,
  today: IsoDay,
  minimumMinor = 0,
): PaymentStatus {
  if (paidMinor >= totalMinor) return 'completed';
  if (daysBetween(today, dueDate) < 0) return 'overdue';
  if (minimumMinor > 0 && paidMinor >= minimumMinor) return 'minimum-paid';
  if (paidMinor > 0) return 'partial';
  return 'unpaid';
}
