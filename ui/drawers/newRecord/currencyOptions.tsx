import { CURRENCIES, type Currency } from '../../state/types';

const CURRENCY_NAMES: Record<Currency, string> = {
  TRY: 'TRY — Türk lirası',
  USD: 'USD — Amerikan doları',
  EUR: 'EUR — Euro',
};

export function CurrencyOptions() {
  return CURRENCIES.map((currency) => (
    <option key={currency} value={currency}>
      {CURRENCY_NAMES[currency]}
    </option>
  ));
}
