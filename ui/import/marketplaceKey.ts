// How the import recognises a marketplace text across rows, files and the
// stored marketplaces, and which day a marketplace is expected to pay out.

import { addDays, shiftDate, weekdayOf } from '../state/days';
import type { IsoDay, ShiftStrategy } from '../state/types';

/**
 * The marketplace key of a text: trimmed, lower-cased by the Turkish rules
 * ("I" to "ı", "İ" to "i") and with each run of white space made one blank.
 * String.trim and \s cover exactly the white-space set the product uses.
 */
export function normalizeMarketplaceKey(text: string): string {
  return text.trim().toLocaleLowerCase('tr-TR').replace(/\s+/g, ' ');
}

/**
 * The key a stored marketplace is found under by its name. A restored file
 * may hold a name that is not text (a number, null): such a marketplace is
 * found by no name, only through an alias, rather than failing the import.
 */
export function marketplaceNameKey(name: unknown): string | undefined {
  return typeof name === 'string' ? normalizeMarketplaceKey(name) : undefined;
}

/**
 * The payout day of an order: the waiting time after the base day, then
 * forward (never back) to the payment weekday, then the strategy's move past
 * weekends and holidays. Holidays play no part before that last move.
 */
export function computeExpectedDate(
  baseDate: IsoDay,
  waitingDays: number,
  paymentWeekday: number,
  shiftStrategy: ShiftStrategy,
  holidays: ReadonlySet<string>,
): IsoDay {
  const afterWaiting = addDays(baseDate, waitingDays);
  const toWeekday = (paymentWeekday - weekdayOf(afterWaiting) + 7) % 7;
  return shiftDate(addDays(afterWaiting, toWeekday), shiftStrategy, holidays);
}
