import {
  CurrencyField,
  DueDatePreview,
  Field,
  MoneyField,
  NEW_OPTION_VALUE,
  RateField,
  SectionTitle,
  SelectField,
  UnitNumberField,
  onText,
  prefilledRate,
} from '../../shell/drawer';
import type { Currency } from '../../state/types';
import { currencyName } from './currencyNames';
import type { SectionProps } from './sectionProps';

export function DealerDebtSection({ values, set, state }: SectionProps) {
  const changeCurrency = (currency: Currency) => {
    set('debtCurrency')(currency);
    set('entryRate')(prefilledRate(values.entryRate, currency, state));
  };
  return (
    <>
      <SectionTitle title="Bayi ve borç" hint="Mevcut bayiye yeni vade ekleyebilirsiniz." />
      <SelectField caption="Bayi" value={values.dealerId} onChange={set('dealerId')}>
        {state.dealers.map((dealer) => (
          <option key={dealer.id} value={dealer.id}>
            {dealer.name}
          </option>
        ))}
        <option value={NEW_OPTION_VALUE}>+ Yeni bayi ekle</option>
      </SelectField>
      {values.dealerId === NEW_OPTION_VALUE && (
        <div className="form-subsection">
          <div className="form-grid form-grid--two">
            <Field caption="Bayi adı">
              <input type="text" required value={values.dealerName} onChange={onText(set('dealerName'))} />
            </Field>
            <Field caption="İletişim">
              <input
                type="text"
                placeholder="İsteğe bağlı"
                value={values.dealerContact}
                onChange={onText(set('dealerContact'))}
              />
            </Field>
            <Field caption="Bayi notu" className="form-grid-span">
              <textarea rows={2} value={values.dealerNote} onChange={onText(set('dealerNote'))} />
            </Field>
          </div>
        </div>
      )}
      <div className="form-grid form-grid--two">
        <MoneyField label="Borç tutarı" currency={values.debtCurrency} value={values.debtAmount} onChange={set('debtAmount')} />
        <CurrencyField caption="Para birimi" label={currencyName} value={values.debtCurrency} onChange={changeCurrency} />
        <Field caption="Borç tarihi">
          <input type="date" required value={values.debtDate} onChange={onText(set('debtDate'))} />
        </Field>
        <UnitNumberField caption="Vade (gün)" unit="gün" min={0} value={values.termDays} onChange={set('termDays')} />
        {values.debtCurrency !== 'TRY' && (
          <RateField currency={values.debtCurrency} value={values.entryRate} onChange={set('entryRate')} />
        )}
        <Field caption="Açıklama" className="form-grid-span">
          <input
            type="text"
            required
            placeholder="Ürün / kalem"
            value={values.debtDescription}
            onChange={onText(set('debtDescription'))}
          />
        </Field>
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
