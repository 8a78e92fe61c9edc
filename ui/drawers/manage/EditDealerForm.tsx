import { parseMoneyInput, type DealerDebtEdit } from '../../engine';
import {
  ChoiceRow,
  CurrencyField,
  DueDatePreview,
  Field,
  MoneyRow,
  SectionTitle,
  formatMinorPlain,
  onText,
  parseOptionalRate,
  prefilledRate,
  storedFieldText,
  useFormValues,
  useValuesOfChange,
} from '../../shell/drawer';
import type { AppState, Currency, Dealer, DealerDebt } from '../../state/types';
import { DealerFields, DebtTermFields, bind } from '../recordFields';
import { EditForm } from './EditForm';
import type { PanelProps } from './panelProps';

function initialValues(debt: DealerDebt, dealer: Dealer) {
  return {
    dealerName: storedFieldText(dealer.name),
    contact: storedFieldText(dealer.contact),
    dealerNote: storedFieldText(dealer.note),
    active: dealer.active,
    amount: formatMinorPlain(debt.amountMinor),
    currency: debt.currency,
    debtDate: debt.debtDate,
    termDays: String(debt.termDays),
    entryRate: debt.entryRateMinor ? formatMinorPlain(debt.entryRateMinor) : '',
    description: storedFieldText(debt.description),
    documentNo: storedFieldText(debt.documentNo),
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
  const [typed, set] = useFormValues(() => initialValues(debt, dealer));
  const [values, submitting] = useValuesOfChange(typed, submission.locked);
  const changeCurrency = (currency: Currency) => {
    set('currency')(currency);
    set('entryRate')(prefilledRate(values.entryRate, currency, state));
  };

  return (
    <EditForm submission={submission} close={close} edit={() => dealerDebtEdit(values, debt)} submitting={submitting}>
      <SectionTitle title="Bayi bilgileri" hint="Bu bayinin bütün borçlarında kullanılır" />
      <DealerFields
        name={bind(values, set, 'dealerName')}
        contact={bind(values, set, 'contact')}
        note={bind(values, set, 'dealerNote')}
      />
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
        <DebtTermFields
          debtDate={bind(values, set, 'debtDate')}
          termDays={bind(values, set, 'termDays')}
          currency={values.currency}
          entryRate={bind(values, set, 'entryRate')}
          description={bind(values, set, 'description')}
        />
        <Field caption="Belge / fatura numarası" className="form-grid-span">
          <input type="text" value={values.documentNo} onChange={onText(set('documentNo'))} />
        </Field>
      </div>
      <DueDatePreview
        debtDate={values.debtDate}
        termDays={values.termDays}
        remark=" · Bayilerde hafta sonu/tatil kaydırması yapılmaz."
      />
    </EditForm>
  );
}
