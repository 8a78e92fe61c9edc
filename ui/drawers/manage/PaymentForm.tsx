import { Check, ReceiptText } from 'lucide-react';
import type { FormEvent } from 'react';
import { addPayment, parseMoneyInput } from '../../engine';
import { moneyText } from '../../shell/figureText';
import {
  DayInput,
  DrawerActions,
  DrawerFields,
  Field,
  FormError,
  MoneyRow,
  SubmitButton,
  onText,
  useFormValues,
  useValuesOfChange,
} from '../../shell/drawer';
import { todayIso } from '../../state/days';
import type { PanelProps } from './panelProps';
import { PaymentHistory } from './PaymentHistory';
import { paymentViewOf } from './recordsInPlay';

/** A payment of a statement or a debt, or a collection of a receivable, with the entries so far. */
export function PaymentForm({ records, target, submission, close }: PanelProps) {
  const [typed, set] = useFormValues(() => ({ amount: '', date: todayIso(), note: '' }));
  const [values, submitting] = useValuesOfChange(typed, submission.locked);
  const view = paymentViewOf(records);
  if (!view) return null;
  const collection = records.kind === 'receivable';
  const words = collection
    ? { remaining: 'TAHSİLAT', amount: 'Tahsilat tutarı', date: 'Tahsilat tarihi', history: 'Tahsilat geçmişi', submit: 'Tahsilatı kaydet' }
    : { remaining: 'ÖDEME', amount: 'Ödeme tutarı', date: 'Ödeme tarihi', history: 'Ödeme geçmişi', submit: 'Ödemeyi kaydet' };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    submitting();
    const input = {
      kind: target.kind,
      id: records.kind === 'card' ? records.statement!.id : target.id,
      amountMinor: parseMoneyInput(values.amount),
      date: values.date,
      note: collection ? '' : values.note,
    };
    void submission.submit((shown) => addPayment(shown, input), {
      success: collection ? 'Tahsilat kaydedildi.' : 'Ödeme kaydedildi.',
      fallback: 'İşlem kaydedilemedi.',
    });
  };

  return (
    <form onSubmit={submit}>
      <DrawerFields locked={submission.locked}>
        <div className="balance-summary">
          <ReceiptText size={20} />
          <div>
            <span>KALAN {words.remaining}</span>
            <strong>{moneyText(view.remainingMinor, view.currency)}</strong>
          </div>
        </div>
        <div className="form-grid form-grid--two">
          <Field caption={words.amount}>
            <MoneyRow name={words.amount} currency={view.currency} value={values.amount} onChange={set('amount')} autoFocus />
          </Field>
          <Field caption={words.date}>
            <DayInput value={values.date} onChange={set('date')} />
          </Field>
          {!collection && (
            <Field caption="Not (isteğe bağlı)" className="form-grid-span">
              <input type="text" placeholder="Örn. banka havalesi" value={values.note} onChange={onText(set('note'))} />
            </Field>
          )}
        </div>
        <PaymentHistory title={words.history} entries={view.history} currency={view.currency} />
      </DrawerFields>
      <FormError text={submission.error} />
      <DrawerActions close={close}>
        <SubmitButton icon={<Check size={17} />} label={words.submit} busy={submission.busy} />
      </DrawerActions>
    </form>
  );
}
