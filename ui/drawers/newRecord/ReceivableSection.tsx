import {
  Field,
  MoneyField,
  NEW_OPTION_VALUE,
  SectionTitle,
  StrategySelect,
  WeekdaySelect,
  WholeNumberInput,
  onText,
} from '../../shell/drawer';
import type { Certainty, Currency, ShiftStrategy } from '../../state/types';
import { CurrencyOptions } from './currencyOptions';
import type { SectionProps } from './sectionProps';

export function ReceivableSection({ values, set, state }: SectionProps) {
  return (
    <>
      <SectionTitle title="Pazaryeri ve tahsilat" hint="Ödeme kuralı yalnızca yeni pazaryeri oluştururken istenir." />
      <Field caption="Pazaryeri">
        <select value={values.marketplaceId} onChange={onText(set('marketplaceId'))}>
          {state.marketplaces.map((marketplace) => (
            <option key={marketplace.id} value={marketplace.id}>
              {marketplace.name}
            </option>
          ))}
          <option value={NEW_OPTION_VALUE}>+ Yeni pazaryeri ekle</option>
        </select>
      </Field>
      {values.marketplaceId === NEW_OPTION_VALUE && (
        <div className="form-subsection">
          <div className="form-grid form-grid--two">
            <Field caption="Pazaryeri adı">
              <input type="text" required value={values.marketplaceName} onChange={onText(set('marketplaceName'))} />
            </Field>
            <Field caption="Haftalık ödeme günü">
              <WeekdaySelect value={values.paymentWeekday} onChange={set('paymentWeekday')} />
            </Field>
            <Field caption="Bekleme süresi">
              <WholeNumberInput min={0} value={values.waitingDays} onChange={set('waitingDays')} />
            </Field>
            <Field caption="Tatil kaydırma kuralı">
              <StrategySelect
                value={values.marketplaceStrategy}
                onChange={(strategy) => set('marketplaceStrategy')(strategy as ShiftStrategy)}
              />
            </Field>
            <Field caption="Pazaryeri notu" className="form-grid-span">
              <textarea rows={2} value={values.marketplaceNote} onChange={onText(set('marketplaceNote'))} />
            </Field>
          </div>
        </div>
      )}
      <div className="form-grid form-grid--two">
        <MoneyField
          label="Tahsilat tutarı"
          currency={values.receivableCurrency}
          value={values.receivableAmount}
          onChange={set('receivableAmount')}
        />
        <Field caption="Para birimi">
          <select
            value={values.receivableCurrency}
            onChange={(event) => set('receivableCurrency')(event.target.value as Currency)}
          >
            <CurrencyOptions />
          </select>
        </Field>
        <Field caption="Beklenen tarih">
          <input type="date" required value={values.expectedDate} onChange={onText(set('expectedDate'))} />
        </Field>
        <Field caption="Kesinlik">
          <select value={values.certainty} onChange={(event) => set('certainty')(event.target.value as Certainty)}>
            <option value="confirmed">Kesinleşti</option>
            <option value="estimated">Tahmini</option>
          </select>
        </Field>
        <Field caption="Açıklama" className="form-grid-span">
          <input
            type="text"
            required
            value={values.receivableDescription}
            onChange={onText(set('receivableDescription'))}
          />
        </Field>
      </div>
    </>
  );
}
