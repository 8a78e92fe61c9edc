import { parseMoneyInput, type ReceivableEdit } from '../../engine';
import {
  ChoiceRow,
  DayInput,
  CurrencyField,
  Field,
  MoneyRow,
  SectionTitle,
  SelectField,
  formatMinorPlain,
  onText,
  storedFieldText,
  useFormValues,
  useValuesOfChange,
} from '../../shell/drawer';
import type { Certainty, Marketplace, Receivable } from '../../state/types';
import { MarketplaceRuleFields, bind } from '../recordFields';
import { EditForm } from './EditForm';
import type { PanelProps } from './panelProps';

function initialValues(receivable: Receivable, marketplace: Marketplace) {
  return {
    marketplaceName: storedFieldText(marketplace.name),
    paymentWeekday: String(marketplace.paymentWeekday),
    waitingDays: String(marketplace.waitingDays),
    shiftStrategy: marketplace.shiftStrategy,
    marketplaceNote: storedFieldText(marketplace.note),
    active: marketplace.active,
    amount: formatMinorPlain(receivable.amountMinor),
    currency: receivable.currency,
    expectedDate: receivable.expectedDate,
    // A receivable stored without a certainty was entered by hand: it counts as confirmed.
    certainty: receivable.certainty ?? ('confirmed' as Certainty),
    description: storedFieldText(receivable.description),
  };
}

type ReceivableValues = ReturnType<typeof initialValues>;

function receivableEdit(values: ReceivableValues, receivable: Receivable): ReceivableEdit {
  return {
    kind: 'receivable',
    id: receivable.id,
    marketplaceName: values.marketplaceName,
    paymentWeekday: Number(values.paymentWeekday),
    waitingDays: Number(values.waitingDays),
    shiftStrategy: values.shiftStrategy,
    active: values.active,
    marketplaceNote: values.marketplaceNote,
    amountMinor: parseMoneyInput(values.amount),
    currency: values.currency,
    expectedDate: values.expectedDate,
    description: values.description,
    certainty: values.certainty,
  };
}

/** A receivable together with its marketplace, whose payout rule later imports use. */
export function EditReceivableForm({ records, submission, close }: PanelProps<'receivable'>) {
  const { receivable, marketplace } = records;
  const [typed, set] = useFormValues(() => initialValues(receivable, marketplace));
  const [values, submitting] = useValuesOfChange(typed, submission.locked);

  return (
    <EditForm submission={submission} close={close} edit={() => receivableEdit(values, receivable)} submitting={submitting}>
      <SectionTitle title="Pazaryeri kuralı" hint="Gelecek Excel aktarımlarında kullanılır" />
      <MarketplaceRuleFields
        name={bind(values, set, 'marketplaceName')}
        paymentWeekday={bind(values, set, 'paymentWeekday')}
        waitingDays={bind(values, set, 'waitingDays')}
        strategy={bind(values, set, 'shiftStrategy')}
        note={bind(values, set, 'marketplaceNote')}
      />
      <ChoiceRow
        caption="Pazaryeri aktif"
        explanation="Pasif kaydın geçmiş tahsilatları korunur."
        checked={values.active}
        onChange={set('active')}
      />
      <SectionTitle title="Tahsilat bilgileri" hint="Beklenen para girişi" />
      <div className="form-grid form-grid--two">
        <Field caption="Beklenen tahsilat">
          <MoneyRow name="Beklenen tahsilat" currency={values.currency} value={values.amount} onChange={set('amount')} />
        </Field>
        <CurrencyField caption="Para birimi" label={String} value={values.currency} onChange={set('currency')} />
        <Field caption="Beklenen tarih">
          <DayInput value={values.expectedDate} onChange={set('expectedDate')} />
        </Field>
        <SelectField caption="Tarih kesinliği" value={values.certainty} onChange={(text) => set('certainty')(text as Certainty)}>
          <option value="estimated">Tahmini</option>
          <option value="confirmed">Kesinleşti</option>
        </SelectField>
        <Field caption="Açıklama" className="form-grid-span">
          <input type="text" required value={values.description} onChange={onText(set('description'))} />
        </Field>
      </div>
    </EditForm>
  );
}
