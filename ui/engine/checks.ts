// The input checks that the record operations share. Each returns the
// checked value or throws an Error whose text is the Turkish message the
// drawer shows as it is; an operation runs its checks in a fixed order, so
// only the first fault is reported.

import { addDays } from '../state/days';
import { ISO_DAY_PATTERN, type AppState, type Currency, type IsoDay } from '../state/types';

/** Captions of the due-day and due-date fields; the drawers use the same words. */
export const DUE_DAY_LABEL = 'Son ödeme günü';
export const DUE_DATE_LABEL = 'Son ödeme tarihi';

export const CARD_NOT_FOUND = 'Kart bulunamadı.';
export const STATEMENT_NOT_FOUND = 'Kart ekstresi bulunamadı.';
export const DEBT_NOT_FOUND = 'Bayi borcu bulunamadı.';
export const RECEIVABLE_NOT_FOUND = 'Pazaryeri tahsilatı bulunamadı.';

const TERM_DAYS_MESSAGE = 'Vade gün sayısı 0 veya daha büyük olmalıdır.';

export function refuse(message: string): never {
  throw new Error(message);
}

export function isDay(text: string | undefined): text is IsoDay {
  return text !== undefined && ISO_DAY_PATTERN.test(text);
}

export function isBlank(text: string | undefined): boolean {
  return (text ?? '').trim() === '';
}

/** A safe integer above 0: the only kind of amount a user may enter. */
function isPositiveAmount(amount: number): boolean {
  return Number.isSafeInteger(amount) && amount > 0;
}

export function isWholeInRange(value: number, min: number, max = Infinity): boolean {
  return Number.isInteger(value) && value >= min && value <= max;
}

export function requireText(text: string, label: string): string {
  const trimmed = text.trim();
  return trimmed === '' ? refuse(`${label} zorunludur.`) : trimmed;
}

export function requireIsoDay(text: string, label: string): IsoDay {
  return isDay(text) ? text : refuse(`${label} zorunludur.`);
}

export function requirePositive(amount: number, label: string): number {
  return isPositiveAmount(amount) ? amount : refuse(`${label} sıfırdan büyük olmalıdır.`);
}

export function requireDayOfMonth(value: number, label: string): number {
  return isWholeInRange(value, 1, 31) ? value : refuse(`${label} 1 ile 31 arasında olmalıdır.`);
}

export function requireTermDays(value: number): number {
  return isWholeInRange(value, 0) ? value : refuse(TERM_DAYS_MESSAGE);
}

/** An edit's amount check: the same rule, without a field label. */
export function requirePositiveAmount(amount: number): number {
  return isPositiveAmount(amount) ? amount : refuse('Tutar sıfırdan büyük olmalıdır.');
}

export function requireWithinRemaining(amount: number, remaining: number): number {
  requirePositiveAmount(amount);
  return amount > remaining ? refuse('Kalan tutardan fazla ödeme veya tahsilat girilemez.') : amount;
}

/** The trimmed text, or undefined (an absent member) when nothing is left. */
export function optionalTrimmed(text: string | undefined): string | undefined {
  const trimmed = text?.trim();
  return trimmed ? trimmed : undefined;
}

export function isLast4(text: string): boolean {
  return /^[0-9]{4}$/.test(text);
}

/**
 * A debt falls due its term in calendar days after its date, never moved for
 * a weekend or a holiday. A term so long that the due day leaves the calendar
 * is refused like any other bad term, rather than storing a debt without a
 * due day.
 */
export function dueDateAfterTerm(debtDate: IsoDay, termDays: number): IsoDay {
  const dueDate = addDays(debtDate, termDays);
  return isDay(dueDate) ? dueDate : refuse(TERM_DAYS_MESSAGE);
}

/**
 * The entry rate of a USD or EUR debt: the given rate rounded half up, else
 * the rate the debt already had, else today's rate of its currency. A rate
 * that is not above 0 is never stored (it would make every later difference
 * meaningless), so undefined comes back when none of the three is usable.
 */
export function resolveEntryRate(
  state: AppState,
  currency: Currency,
  givenRate: number | undefined,
  keptRate?: number,
): number | undefined {
  if (givenRate !== undefined && Number.isFinite(givenRate)) {
    const rounded = Math.round(givenRate);
    if (rounded > 0) return rounded;
  }
  if (keptRate !== undefined && Number.isFinite(keptRate) && keptRate > 0) return keptRate;
  // A restored payload may lack its rates altogether: then there is no current rate.
  const currentRate = currency === 'TRY' ? undefined : state.exchangeRates?.[currency]?.minorRate;
  return currentRate !== undefined && Number.isFinite(currentRate) && currentRate > 0 ? currentRate : undefined;
}

/**
 * Sets an optional member, or deletes it when there is no value, so that an
 * absent member never turns into one holding undefined.
 */
export function setOptional<T extends object, K extends keyof T>(record: T, key: K, value: T[K] | undefined): void {
  if (value === undefined) delete record[key];
  else record[key] = value;
}
