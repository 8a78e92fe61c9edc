import type { Currency } from '../../state/types';

const CURRENCY_NAMES: Record<Currency, string> = {
  TRY: 'TRY — Türk lirası',
  USD: 'USD — Amerikan doları',
  EUR: 'EUR — Euro',
};

/** The currency options of the new-record drawer name each currency. */
export const currencyName = (currency: Currency) => CURRENCY_NAMES[currency];
