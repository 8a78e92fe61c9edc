// The two manual exchange rates. A field is read and stored each time it
// loses the focus, changed or not; a refused value stays in the field with
// the reason under the grid.

import { Landmark } from 'lucide-react';
import { useState } from 'react';
import { parseMoneyInput } from '../engine';
import { formatDay } from '../state/days';
import { setExchangeRate } from '../state/settingsEdits';
import type { AppState, ForeignCurrency } from '../state/types';
import { failureText } from '../shell/failureText';
import { FormError } from '../shell/drawer';
import { SettingsIntro } from './SettingsIntro';
import { ignoreFailure, type BlockProps } from './types';

const CURRENCIES: readonly ForeignCurrency[] = ['USD', 'EUR'];

/** The stored rate as the field first shows it: 4145 is "41.45". */
function rateText(state: AppState, currency: ForeignCurrency): string {
  const minorRate = state.exchangeRates?.[currency]?.minorRate;
  return typeof minorRate === 'number' ? (minorRate / 100).toFixed(2) : '';
}

function updatedText(state: AppState, currency: ForeignCurrency): string {
  const updatedAt = state.exchangeRates?.[currency]?.updatedAt;
  return typeof updatedAt === 'string' ? formatDay(updatedAt.slice(0, 10)) : '—';
}

export function RateBlock({ state, updateState }: BlockProps) {
  const [texts, setTexts] = useState(() => ({ USD: rateText(state, 'USD'), EUR: rateText(state, 'EUR') }));
  const [error, setError] = useState('');
  // The stored rates the fields were filled from. A rate that changes while
  // the page is shown (a restore, an undo, a commit of the field itself) is
  // shown in its field: every loss of focus stores what the field holds, so a
  // field left at the old rate would write it back over the new one. A rate
  // changes from elsewhere only through a click away from the fields, whose
  // loss of focus has committed the text first, so no typing is lost.
  const [filledFrom, setFilledFrom] = useState(() => state.exchangeRates);
  const rates = state.exchangeRates;
  if (rates?.USD !== filledFrom?.USD || rates?.EUR !== filledFrom?.EUR) {
    setFilledFrom(rates);
    setTexts((shown) => ({
      USD: rates?.USD === filledFrom?.USD ? shown.USD : rateText(state, 'USD'),
      EUR: rates?.EUR === filledFrom?.EUR ? shown.EUR : rateText(state, 'EUR'),
    }));
  }

  function commit(currency: ForeignCurrency) {
    let next: AppState;
    try {
      next = setExchangeRate(state, currency, parseMoneyInput(texts[currency]), new Date().toISOString());
    } catch (failure) {
      setError(failureText(failure, 'Kur güncellenemedi.'));
      return;
    }
    setError('');
    updateState(next, `${currency}/TL kuru güncellendi.`).catch(ignoreFailure);
  }

  return (
    <section className="settings-block">
      <SettingsIntro icon={Landmark} title="Manuel döviz kurları" text="Yabancı para borçlarının TL karşılığı bu değerlerle hesaplanır." />
      <div className="rate-panel">
        <div className="rate-grid">
          {CURRENCIES.map((currency) => (
            <label key={currency}>
              <span>{currency}/TL</span>
              <div>
                {/* Text with a decimal keypad: a number field would refuse "41,5" in some engines. */}
                <input
                  type="text"
                  inputMode="decimal"
                  aria-label={`${currency}/TL`}
                  value={texts[currency]}
                  onChange={({ target }) => setTexts((shown) => ({ ...shown, [currency]: target.value }))}
                  onBlur={() => commit(currency)}
                />
                <small>₺</small>
              </div>
              <em>Güncelleme: {updatedText(state, currency)}</em>
            </label>
          ))}
        </div>
        <FormError text={error} />
      </div>
    </section>
  );
}
