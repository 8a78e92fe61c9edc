// Money: amounts are whole numbers of minor units (hundredths) of their
// currency. Conversions to TRY multiply an amount by a manual rate, and that
// product passes 2^53 long before the amount does, so it is taken in BigInt
// and rounded there; only the final figure comes back as a number.

import type { AppState, Currency, ForeignCurrency } from '../state/types';

/** What a figure shows when it cannot be worked out: an amount that is not a number, a missing rate, a day that is not a day. */
export const NO_FIGURE = '—';

/** The current `minorRate` of each foreign currency, read from the state when a figure is computed. */
export type RateTable = Record<ForeignCurrency, number>;

function rateOf(state: AppState, currency: ForeignCurrency): number {
  const rate: unknown = state.exchangeRates?.[currency]?.minorRate;
  return typeof rate === 'number' && Number.isFinite(rate) && rate > 0 ? rate : Number.NaN;
}

/** Today's manual rates; a missing or unusable rate is NaN, so every figure it touches reads as unknown. */
export function rateTableOf(state: AppState): RateTable {
  return { USD: rateOf(state, 'USD'), EUR: rateOf(state, 'EUR') };
}

/** A foreign-currency debt in TRY at its entry rate and at today's rate; a positive difference is a loss. */
export interface FxDifference {
  entryTryMinor: number;
  currentTryMinor: number;
  differenceMinor: number;
}

/** Weekday names indexed like a marketplace's `paymentWeekday`, Sunday first. */
export const WEEKDAY_NAMES: readonly string[] = [
  'Pazar',
  'Pazartesi',
  'Salı',
  'Çarşamba',
  'Perşembe',
  'Cuma',
  'Cumartesi',
];

/** BigInt division rounded to the nearest whole number, halves toward positive infinity. */
function divideRoundingHalfUp(numerator: bigint, denominator: bigint): bigint {
  const shifted = 2n * numerator + denominator;
  const twice = 2n * denominator;
  const quotient = shifted / twice;
  // BigInt division truncates toward zero; floor is wanted.
  return shifted % twice < 0n ? quotient - 1n : quotient;
}

/** amount × rate / 100, rounded half up; exact whenever both are whole numbers. */
function convertAtRate(amountMinor: number, minorRate: number): number {
  if (Number.isInteger(amountMinor) && Number.isInteger(minorRate)) {
    return Number(divideRoundingHalfUp(BigInt(amountMinor) * BigInt(minorRate), 100n));
  }
  // Not whole (a damaged payload): the double result is the best there is.
  return Math.floor((amountMinor * minorRate) / 100 + 0.5);
}

/**
 * The mean of whole amounts, rounded half up; 0 for none. Summed as numbers
 * while the running total stays exact (a year of orders, a hundred thousand of
 * them, takes a few milliseconds so, and many times that in BigInt), and in
 * BigInt once it would not: the total of a few of the largest amounts passes
 * 2^53. The division is always in BigInt, since a mean past 2^52 has no room
 * left in a double for its half.
 */
export function averageMinor(amounts: readonly number[]): number {
  if (amounts.length === 0) return 0;
  if (!amounts.every((amount) => Number.isSafeInteger(amount))) {
    // Not whole (a damaged payload): the double result is the best there is.
    return Math.round(amounts.reduce((sum, amount) => sum + amount, 0) / amounts.length);
  }
  let total = 0;
  for (const amount of amounts) {
    total += amount;
    if (!Number.isSafeInteger(total)) {
      total = Number.NaN;
      break;
    }
  }
  const exactTotal = Number.isNaN(total) ? amounts.reduce((sum, amount) => sum + BigInt(amount), 0n) : BigInt(total);
  return Number(divideRoundingHalfUp(exactTotal, BigInt(amounts.length)));
}

export function toTryMinor(amountMinor: number, currency: Currency, rates: RateTable): number {
  if (currency === 'TRY') return amountMinor;
  return convertAtRate(amountMinor, rates[currency]);
}

/**
 * The exchange-rate difference of a foreign amount. An entry rate that is
 * missing or not above 0 is read as absent: the debt is then valued at the
 * current rate on both sides, so it shows no difference rather than a
 * made-up loss.
 */
export function fxDifference(amountMinor: number, entryRateMinor: number | undefined, currentRateMinor: number): FxDifference {
  const entryRate = entryRateMinor !== undefined && entryRateMinor > 0 ? entryRateMinor : currentRateMinor;
  const entryTryMinor = convertAtRate(amountMinor, entryRate);
  const currentTryMinor = convertAtRate(amountMinor, currentRateMinor);
  return { entryTryMinor, currentTryMinor, differenceMinor: currentTryMinor - entryTryMinor };
}

const moneyFormats = new Map<Currency, Intl.NumberFormat>();

function moneyFormat(currency: Currency): Intl.NumberFormat {
  let format = moneyFormats.get(currency);
  if (!format) {
    format = new Intl.NumberFormat('tr-TR', {
      style: 'currency',
      currency,
      minimumFractionDigits: 2,
      maximumFractionDigits: 2,
    });
    moneyFormats.set(currency, format);
  }
  return format;
}

/**
 * "₺1.234,50", "-₺1.234,50", "$0,05". The locale lays out the symbol and the
 * groups of the whole part, given as a BigInt; the two decimals are put in
 * from the integer itself, since dividing by 100 in doubles loses the last
 * cent of amounts near 2^53, and of the sums of such amounts beyond it.
 */
export function formatMoney(amountMinor: number, currency: Currency): string {
  const format = moneyFormat(currency);
  if (!Number.isInteger(amountMinor)) return format.format(amountMinor / 100);
  const magnitude = BigInt(Math.abs(amountMinor));
  const cents = String(magnitude % 100n).padStart(2, '0');
  const text = format
    .formatToParts(magnitude / 100n)
    .map((part) => (part.type === 'fraction' ? cents : part.value))
    .join('');
  return amountMinor < 0 ? `-${text}` : text;
}

// Digits with at most one decimal point, digits on at least one side of it.
// Exponents, hexadecimal and "Infinity" are not amounts a user types.
const DECIMAL_TEXT = /^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)$/;

/**
 * A typed amount in minor units, or NaN. "1.234,56" and "1 234,56" give
 * 123456; without a comma the full stop is the decimal point ("12.5" gives
 * 1250). The result is not checked here: the operation that receives it
 * refuses anything that is not a positive safe integer.
 */
export function parseMoneyInput(text: string): number {
  let compact = text.replace(/\s/g, '');
  if (compact.includes(',')) compact = compact.replace(/\./g, '').replace(',', '.');
  if (compact === '') return 0;
  if (!DECIMAL_TEXT.test(compact)) return NaN;
  // Math.round rounds halves toward positive infinity; + 0 turns -0 into 0.
  return Math.round(Number(compact) * 100) + 0;
}
