// How the record drawers turn stored figures into field texts and typed texts
// back into figures. Fields hold texts; amounts and rates are read only when
// an operation's input is built, so "41,45" and "41.45" both work.

import { addDays, formatDay } from '../../state/days';
import { ISO_DAY_PATTERN, type AppState, type Currency, type ShiftStrategy } from '../../state/types';

/** The six date-shift strategies as every strategy select offers them, in this order. */
export const SHIFT_STRATEGY_OPTIONS: readonly { value: ShiftStrategy; label: string }[] = [
  { value: 'none', label: 'Tarihi değiştirme' },
  { value: 'next-business-day', label: 'Sonraki iş gününe taşı' },
  { value: 'previous-business-day', label: 'Önceki iş gününe taşı' },
  { value: 'next-monday', label: 'Sonraki pazartesiye taşı' },
  { value: 'same-day-next-week', label: 'Sonraki haftanın aynı günü' },
  { value: 'warn-only', label: 'Değiştirme, yalnızca uyar' },
];

/** The select value that stands for a new dealer or marketplace; record ids carry a kind prefix, so none equals it. */
export const NEW_OPTION_VALUE = '__new__';

/**
 * The text a form field starts from for a stored text member. A restored
 * file may hold a number there (a phone or invoice number typed as one):
 * it is shown, and saved, as its digits; anything else that is no text
 * (null, a list) starts the field empty. Fields hold texts, and the
 * operations trim what they are given.
 */
export function storedFieldText(value: unknown): string {
  if (typeof value === 'string') return value;
  return typeof value === 'number' ? String(value) : '';
}

/**
 * 123456 gives "1234.56", 5 gives "0.05", -100 gives "-1.00": two decimals,
 * a point, no grouping. Worked on the digits, so amounts near 2^53 keep
 * their last cent.
 */
export function formatMinorPlain(minor: number): string {
  if (!Number.isSafeInteger(minor)) return (minor / 100).toFixed(2);
  const digits = String(Math.abs(minor)).padStart(3, '0');
  const text = `${digits.slice(0, -2)}.${digits.slice(-2)}`;
  return minor < 0 ? `-${text}` : text;
}

// An optional sign, digits with at most one decimal point, an optional exponent.
const DECIMAL_NUMBER = /^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$/;

/**
 * A typed rate in TRY hundredths per unit, or undefined when the field says
 * nothing usable (blank, not a number, not above 0). A comma is the decimal
 * separator when there is one, and points are then thousands groups.
 */
export function parseOptionalRate(text: string): number | undefined {
  let compact = text.replace(/\s/g, '');
  if (compact === '') return undefined;
  if (compact.includes(',')) compact = compact.replace(/\./g, '').replace(',', '.');
  if (!DECIMAL_NUMBER.test(compact)) return undefined;
  const rate = Number(compact);
  if (!Number.isFinite(rate) || rate <= 0) return undefined;
  return Math.round(rate * 100);
}

/**
 * The rate field's text after the currency changed: a blank field takes the
 * manual rate of the new foreign currency; anything typed stays, also a
 * figure filled in for the other currency.
 */
export function prefilledRate(rateText: string, currency: Currency, state: AppState): string {
  if (currency === 'TRY' || rateText.trim() !== '') return rateText;
  // A restored payload may lack its rates altogether: the field then stays blank.
  const minorRate = state.exchangeRates?.[currency]?.minorRate;
  return minorRate === undefined || !Number.isFinite(minorRate) ? rateText : formatMinorPlain(minorRate);
}

/** A term text that is a whole number of days, 0 or more; undefined otherwise. */
function termOf(termText: string): number | undefined {
  const trimmed = termText.trim();
  if (trimmed === '') return undefined;
  const term = Number(trimmed);
  return Number.isInteger(term) && term >= 0 ? term : undefined;
}

/** The due day a debt's two texts give, formatted ("28 Tem 2026"), or "—" while they give none. */
export function dueDayPreview(debtDateText: string, termText: string): string {
  const term = termOf(termText);
  if (!ISO_DAY_PATTERN.test(debtDateText) || term === undefined) return '—';
  const dueDay = addDays(debtDateText, term);
  return ISO_DAY_PATTERN.test(dueDay) ? formatDay(dueDay) : '—';
}
