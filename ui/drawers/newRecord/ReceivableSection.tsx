import {
  CurrencyField,
  Field,
  MoneyField,
  NEW_OPTION_VALUE,
  SectionTitle,
  SelectField,
  StrategyField,
  WeekdayField,
  WholeNumberInput,
  onText,
} from '../../shell/drawer';
import type { Certainty } from '../../state/types';
import { currencyName } from './currencyNames';
import type { SectionProps } from './sectionProps';

export function ReceivableSection({ values, set, state }: SectionProps) {
  return (
    <>
      <SectionTitle title="Pazaryeri ve tahsilat" hint="Ödeme kuralı yalnızca yeni pazaryeri oluştururken istenir." />
      <SelectField caption="Pazaryeri" value={values.marketplaceId} onChange={set('marketplaceId')}>
        {state.marketplaces.map((marketplace) => (
          <option key={marketplace.id} value={marketplace.id}>
            {marketplace.name}
          </option>
        ))}
        <option value={NEW_OPTION_VALUE}>+ Yeni pazaryeri ekle</option>
      </SelectField>
      {values.marketplaceId === NEW_OPTION_VALUE && (
        <div className="form-subsection">
          <div className="form-grid form-grid--two">
            <Field caption="Pazaryeri adı">
              <input type="text" required value={values.marketplaceName} onChange={onText(set('marketplaceName'))} />
            </Field>
            <WeekdayField caption="Haftalık ödeme günü" value={values.paymentWeekday} onChange={set('paymentWeekday')} />
            <Field caption="Bekleme süresi">
              <WholeNumberInput min={0} value={values.waitingDays} onChange={set('waitingDays')} />
            </Field>
            <StrategyField
              caption="Tatil kaydırma kuralı"
              value={values.marketplaceStrategy}
              onChange={set('marketplaceStrategy')}
            />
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
        <CurrencyField
          caption="Para birimi"
          label={currencyName}
          value={values.receivableCurrency}
          onChange={set('receivableCurrency')}
        />
        <Field caption="Beklenen tarih">
          <input type="date" required value={values.expectedDate} onChange={onText(set('expectedDate'))} />
        </Field>
        <SelectField caption="Kesinlik" value={values.certainty} onChange={(text) => set('certainty')(text as Certainty)}>
          <option value="confirmed">Kesinleşti</option>
          <option value="estimated">Tahmini</option>
        </SelectField>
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
