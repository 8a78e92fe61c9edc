import { Save } from 'lucide-react';
import type { FormEvent } from 'react';
import { editRecord, parseMoneyInput, type DealerDebtEdit } from '../../engine';
import {
  ChoiceRow,
  CurrencyField,
  DrawerActions,
  DrawerFields,
  DueDatePreview,
  Field,
  FormError,
  MoneyRow,
  RateField,
  SectionTitle,
  SubmitButton,
  UnitNumberField,
  formatMinorPlain,
  onText,
  parseOptionalRate,
  prefilledRate,
  useFormValues,
} from '../../shell/drawer';
import type { AppState, Currency, Dealer, DealerDebt } from '../../state/types';
import { EDIT_TEXTS, type PanelProps } from './panelProps';

function initialValues(debt: DealerDebt, dealer: Dealer) {
  return {
    dealerName: dealer.name,
    contact: dealer.contact ?? '',
    dealerNote: dealer.note ?? '',
    active: dealer.active,
    amount: formatMinorPlain(debt.amountMinor),
    currency: debt.currency,
    debtDate: debt.debtDate,
    termDays: String(debt.termDays),
    entryRate: debt.entryRateMinor ? formatMinorPlain(debt.entryRateMinor) : '',
    description: debt.description,
    documentNo: debt.documentNo ?? '',
  };
}

type DealerValues = ReturnType<typeof initialValues>;

function dealerDebtEdit(values: DealerValues, debt: DealerDebt): DealerDebtEdit {
  return {
    kind: 'dealer',
    id: debt.id,
    dealerName: values.dealerName,
    contact: values.contact,
    dealerNote: values.dealerNote,
    active: values.active,
    amountMinor: parseMoneyInput(values.amount),
    currency: values.currency,
    debtDate: values.debtDate,
    termDays: Number(values.termDays),
    ...(values.currency === 'TRY' ? {} : { entryRateMinor: parseOptionalRate(values.entryRate) }),
    description: values.description,
    documentNo: values.documentNo,
  };
}

/** A dealer debt together with its dealer, whose details every debt of that dealer shares. */
export function EditDealerForm({ records, submission, close, state }: PanelProps<'dealer'> & { state: AppState }) {
  const { debt, dealer } = records;
  const [values, set] = useFormValues(() => initialValues(debt, dealer));
  const changeCurrency = (currency: Currency) => {
    set('currency')(currency);
    set('entryRate')(prefilledRate(values.entryRate, currency, state));
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const edit = dealerDebtEdit(values, debt);
    void submission.submit((shown) => editRecord(shown, edit), EDIT_TEXTS);
  };

  return (
    <form onSubmit={submit}>
      <DrawerFields locked={submission.locked}>
        <SectionTitle title="Bayi bilgileri" hint="Bu bayinin bütün borçlarında kullanılır" />
        <div className="form-grid form-grid--two">
          <Field caption="Bayi adı">
            <input type="text" required value={values.dealerName} onChange={onText(set('dealerName'))} />
          </Field>
          <Field caption="İletişim">
            <input type="text" value={values.contact} onChange={onText(set('contact'))} />
          </Field>
          <Field caption="Bayi notu" className="form-grid-span">
            <textarea rows={2} value={values.dealerNote} onChange={onText(set('dealerNote'))} />
          </Field>
        </div>
        <ChoiceRow
          caption="Bayi aktif"
          explanation="Pasif bayinin geçmiş borçları korunur."
          checked={values.active}
          onChange={set('active')}
        />
        <SectionTitle title="Borç bilgileri" hint="Vade, kur ve belge ayrıntıları" />
        <div className="form-grid form-grid--two">
          <Field caption="Borç tutarı">
            <MoneyRow name="Borç tutarı" currency={values.currency} value={values.amount} onChange={set('amount')} />
          </Field>
          <CurrencyField caption="Para birimi" label={String} value={values.currency} onChange={changeCurrency} />
          <Field caption="Borç tarihi">
            <input type="date" required value={values.debtDate} onChange={onText(set('debtDate'))} />
          </Field>
          <UnitNumberField caption="Vade (gün)" unit="gün" min={0} value={values.termDays} onChange={set('termDays')} />
          {values.currency !== 'TRY' && <RateField currency={values.currency} value={values.entryRate} onChange={set('entryRate')} />}
          <Field caption="Açıklama" className="form-grid-span">
            <input
              type="text"
              required
              placeholder="Ürün / kalem"
              value={values.description}
              onChange={onText(set('description'))}
            />
          </Field>
          <Field caption="Belge / fatura numarası" className="form-grid-span">
            <input type="text" value={values.documentNo} onChange={onText(set('documentNo'))} />
          </Field>
        </div>
        <DueDatePreview
          debtDate={values.debtDate}
          termDays={values.termDays}
          remark=" · Bayilerde hafta sonu/tatil kaydırması yapılmaz."
        />
      </DrawerFields>
      <FormError text={submission.error} />
      <DrawerActions close={close}>
        <SubmitButton icon={<Save size={17} />} label="Değişiklikleri kaydet" busy={submission.busy} />
      </DrawerActions>
    </form>
  );
}
