import {
  CurrencyField,
  DueDatePreview,
  Field,
  MoneyField,
  SectionTitle,
  onText,
  prefilledRate,
} from '../../shell/drawer';
import type { Currency } from '../../state/types';
import { DealerFields, DebtTermFields, bind } from '../recordFields';
import { currencyName } from './currencyNames';
import { ExistingOrNew } from './ExistingOrNew';
import type { SectionProps } from './sectionProps';

export function DealerDebtSection({ values, set, state }: SectionProps) {
  const changeCurrency = (currency: Currency) => {
    set('debtCurrency')(currency);
    set('entryRate')(prefilledRate(values.entryRate, currency, state));
  };
  return (
    <>
      <SectionTitle title="Bayi ve borç" hint="Mevcut bayiye yeni vade ekleyebilirsiniz." />
      <ExistingOrNew
        caption="Bayi"
        value={values.dealerId}
        onChange={set('dealerId')}
        choices={state.dealers}
        newLabel="+ Yeni bayi ekle"
      >
        <DealerFields
          name={bind(values, set, 'dealerName')}
          contact={bind(values, set, 'dealerContact')}
          note={bind(values, set, 'dealerNote')}
          contactPlaceholder="İsteğe bağlı"
        />
      </ExistingOrNew>
      <div className="form-grid form-grid--two">
        <MoneyField label="Borç tutarı" currency={values.debtCurrency} value={values.debtAmount} onChange={set('debtAmount')} />
        <CurrencyField caption="Para birimi" label={currencyName} value={values.debtCurrency} onChange={changeCurrency} />
        <DebtTermFields
          debtDate={bind(values, set, 'debtDate')}
          termDays={bind(values, set, 'termDays')}
          currency={values.debtCurrency}
          entryRate={bind(values, set, 'entryRate')}
          description={bind(values, set, 'debtDescription')}
        />
        <Field caption="Belge / fatura numarası" className="form-grid-span">
          <input type="text" placeholder="İsteğe bağlı" value={values.documentNo} onChange={onText(set('documentNo'))} />
        </Field>
      </div>
      <DueDatePreview
        debtDate={values.debtDate}
        termDays={values.termDays}
        remark=" · Bayilerde hafta sonu/tatil kaydırması yapılmaz, o gün ödenir."
      />
    </>
  );
}
