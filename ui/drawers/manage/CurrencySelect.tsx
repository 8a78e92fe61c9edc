import { CURRENCIES, type Currency } from '../../state/types';

export function CurrencySelect({ value, onChange }: { value: Currency; onChange: (currency: Currency) => void }) {
  return (
    <select value={value} onChange={(event) => onChange(event.target.value as Currency)}>
      {CURRENCIES.map((currency) => (
        <option key={currency} value={currency}>
          {currency}
        </option>
      ))}
    </select>
  );
}
