import { CurrencyField, DayInput, Field, MoneyField, SectionTitle, SelectField, onText } from '../../shell/drawer';
import type { Certainty } from '../../state/types';
import { MarketplaceRuleFields, bind } from '../recordFields';
import { currencyName } from './currencyNames';
import { ExistingOrNew } from './ExistingOrNew';
import type { SectionProps } from './sectionProps';

export function ReceivableSection({ values, set, state }: SectionProps) {
  return (
    <>
      <SectionTitle title="Pazaryeri ve tahsilat" hint="Ödeme kuralı yalnızca yeni pazaryeri oluştururken istenir." />
      <ExistingOrNew
        caption="Pazaryeri"
        value={values.marketplaceId}
        onChange={set('marketplaceId')}
        choices={state.marketplaces}
        newLabel="+ Yeni pazaryeri ekle"
      >
        <MarketplaceRuleFields
          name={bind(values, set, 'marketplaceName')}
          paymentWeekday={bind(values, set, 'paymentWeekday')}
          waitingDays={bind(values, set, 'waitingDays')}
          strategy={bind(values, set, 'marketplaceStrategy')}
          note={bind(values, set, 'marketplaceNote')}
        />
      </ExistingOrNew>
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
          <DayInput value={values.expectedDate} onChange={set('expectedDate')} />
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
