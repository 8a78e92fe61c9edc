// Small figures the record pages share: today's rates, a rate as typed, and
// the initials of a name. An unusable rate or name gives a dash or nothing,
// never "NaN" or a failure that takes the page down.

import type { RateTable } from '../engine';
import { NO_FIGURE } from '../shell/figureText';
import type { AppState, ForeignCurrency } from '../state/types';

function rateOf(state: AppState, currency: ForeignCurrency): number {
  const rate: unknown = state.exchangeRates?.[currency]?.minorRate;
  return typeof rate === 'number' && Number.isFinite(rate) && rate > 0 ? rate : Number.NaN;
}

/** Today's manual rates; a missing or unusable rate is NaN, so every figure it touches shows a dash. */
export function rateTableOf(state: AppState): RateTable {
  return { USD: rateOf(state, 'USD'), EUR: rateOf(state, 'EUR') };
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
