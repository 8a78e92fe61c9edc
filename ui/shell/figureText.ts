// Figures as the pages show them. A page draws what it can of an odd stored
// record: a figure that cannot be computed (a missing exchange rate, an amount
// that is not a number, a day that is not a day) shows a dash instead of
// "NaN", a made-up value or a failure that takes the whole page down.

import { formatMoney, NO_FIGURE } from '../engine';
import { formatDay, type DayFields } from '../state/days';
import { CURRENCIES, ISO_DAY_PATTERN, type Currency, type IsoDay } from '../state/types';

export { NO_FIGURE };

/** The amount in its currency; a dash for an amount that is not a number or a currency the interface does not know. */
export function moneyText(amountMinor: number, currency: Currency): string {
  return Number.isFinite(amountMinor) && CURRENCIES.includes(currency) ? formatMoney(amountMinor, currency) : NO_FIGURE;
}

/** The day in the tr-TR form of `fields` ("15 Tem 2026" without them), or a dash for anything that is not a day. */
export function dayText(day: IsoDay, fields?: DayFields): string {
  return ISO_DAY_PATTERN.test(day) ? formatDay(day, fields) : NO_FIGURE;
}
