// Small figures every record page shows. A page draws what it can of an odd
// stored record: a figure that cannot be computed (a missing exchange rate, a
// text that is not a day) shows a dash instead of "NaN" or a made-up value.

import { formatMoney, relativeDayLabel, type RateTable } from '../engine';
import { daysBetween } from '../state/days';
import { ISO_DAY_PATTERN, type AppState, type Currency, type ForeignCurrency, type IsoDay } from '../state/types';

export const NO_FIGURE = '—';

function rateOf(state: AppState, currency: ForeignCurrency): number {
  const rate: unknown = state.exchangeRates?.[currency]?.minorRate;
  return typeof rate === 'number' && Number.isFinite(rate) && rate > 0 ? rate : Number.NaN;
}

/** Today's manual rates; a missing or unusable rate is NaN, so every figure it touches shows a dash. */
export function rateTableOf(state: AppState): RateTable {
  return { USD: rateOf(state, 'USD'), EUR: rateOf(state, 'EUR') };
}

export function moneyText(amountMinor: number, currency: Currency): string {
  return Number.isFinite(amountMinor) ? formatMoney(amountMinor, currency) : NO_FIGURE;
}

/** "Bugün", "3 gün kaldı", …, or a dash when either text is not a day. */
export function relativeDayText(day: IsoDay, today: IsoDay): string {
  const isDay = ISO_DAY_PATTERN.test(day) && Number.isFinite(daysBetween(today, day));
  return isDay ? relativeDayLabel(day, today) : NO_FIGURE;
}

/** A rate as plain text with a decimal point, as typed on the settings page: 4145 gives "41.45". */
export function plainRate(minorRate: number): string {
  return Number.isFinite(minorRate) ? (minorRate / 100).toFixed(2) : NO_FIGURE;
}

/** The first character of a text; a letter outside the basic plane is one character, not half of one. */
export function firstCharacter(text: string): string {
  for (const character of text) return character;
  return '';
}

/** The first characters of the blank-separated words of a name, at most two. */
export function initialsOf(name: string): string {
  const initials = name.split(' ').map(firstCharacter).join('');
  return Array.from(initials).slice(0, 2).join('');
}
