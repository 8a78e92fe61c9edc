// The two manual exchange rates. A field the user typed into is read and
// stored when it loses the focus (the same rate typed again is stored with a
// new time); a field only passed through stores nothing. A refused value
// stays in the field with the reason under the grid.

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
  // Whether the user typed into a field since it was filled from the stored rate.
  const [edited, setEdited] = useState({ USD: false, EUR: false });
  // The stored rates the fields were filled from. A rate that changes while
  // the page is shown (a restore, an undo, a commit of the field itself) is
  // shown in its field, untyped again: a field still at the old rate would
  // show a rate no figure uses, and once touched would write it back over the
  // new one. A rate changes from elsewhere only through a click away from the
  // fields, whose loss of focus has committed any typing first.
  const [filledFrom, setFilledFrom] = useState(() => state.exchangeRates);
  const rates = state.exchangeRates;
  if (rates?.USD !== filledFrom?.USD || rates?.EUR !== filledFrom?.EUR) {
    setFilledFrom(rates);
    setTexts((shown) => ({
      USD: rates?.USD === filledFrom?.USD ? shown.USD : rateText(state, 'USD'),
      EUR: rates?.EUR === filledFrom?.EUR ? shown.EUR : rateText(state, 'EUR'),
    }));
    setEdited((shown) => ({ USD: shown.USD && rates?.USD === filledFrom?.USD, EUR: shown.EUR && rates?.EUR === filledFrom?.EUR }));
  }

  function commit(currency: ForeignCurrency) {
    // A field only passed through stores nothing: a commit of the same rate
    // would take the place of the one undo step, and "Geri al" pressed right
    // after tabbing on from a changed rate would undo that instead of the change.
    if (!edited[currency]) return;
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
                  onChange={({ target }) => {
                    setTexts((shown) => ({ ...shown, [currency]: target.value }));
                    setEdited((shown) => ({ ...shown, [currency]: true }));
                  }}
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
