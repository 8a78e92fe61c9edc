import { ReceiptText } from 'lucide-react';
import { parseMoneyInput, type CardEdit } from '../../engine';
import {
  ChoiceRow,
  DrawerInfo,
  Field,
  MoneyRow,
  SectionTitle,
  formatMinorPlain,
  onText,
  storedFieldText,
  useFormValues,
  useValuesOfChange,
} from '../../shell/drawer';
import type { CardStatement, CreditCard } from '../../state/types';
import { CardDayFields, StatementDateFields, bind } from '../recordFields';
import { EditForm } from './EditForm';
import type { PanelProps } from './panelProps';

function initialValues(card: CreditCard, statement: CardStatement | undefined) {
  return {
    bank: storedFieldText(card.bank),
    name: storedFieldText(card.name),
    last4: storedFieldText(card.last4),
    limit: formatMinorPlain(card.limitMinor),
    statementDay: String(card.statementDay),
    dueDay: String(card.dueDay),
    shiftStrategy: card.shiftStrategy,
    note: storedFieldText(card.note),
    active: card.active,
    statementDate: statement?.statementDate ?? '',
    dueDate: statement?.dueDate ?? '',
    statementAmount: statement ? formatMinorPlain(statement.statementMinor) : '',
    currentDebt: statement ? formatMinorPlain(statement.currentMinor) : '',
    minimumPayment: statement ? formatMinorPlain(statement.minimumMinor) : '',
  };
}

type CardValues = ReturnType<typeof initialValues>;

function cardEdit(values: CardValues, card: CreditCard, statement: CardStatement | undefined): CardEdit {
  return {
    kind: 'card',
    id: card.id,
    bank: values.bank,
    name: values.name,
    last4: values.last4,
    limitMinor: parseMoneyInput(values.limit),
    statementDay: Number(values.statementDay),
    dueDay: Number(values.dueDay),
    shiftStrategy: values.shiftStrategy,
    active: values.active,
    note: values.note,
    ...(statement && {
      statementId: statement.id,
      statementDate: values.statementDate,
      statementMinor: parseMoneyInput(values.statementAmount),
      currentMinor: parseMoneyInput(values.currentDebt),
      minimumMinor: parseMoneyInput(values.minimumPayment),
      dueDate: values.dueDate,
    }),
  };
}

/** A card with its statement in play: the newest one, or the one the target names. */
export function EditCardForm({ records, submission, close }: PanelProps<'card'>) {
  const { card, statement } = records;
  const [typed, set] = useFormValues(() => initialValues(card, statement));
  const [values, submitting] = useValuesOfChange(typed, submission.locked);
  const money = (caption: string, key: 'limit' | 'statementAmount' | 'currentDebt' | 'minimumPayment') => (
    <Field caption={caption}>
      <MoneyRow name={caption} currency="TRY" value={values[key]} onChange={set(key)} />
    </Field>
  );

  return (
    <EditForm submission={submission} close={close} edit={() => cardEdit(values, card, statement)} submitting={submitting}>
      <SectionTitle title="Kart bilgileri" hint="Kimlik ve kullanım durumu" />
      <div className="form-grid form-grid--two">
        <Field caption="Banka">
          <input type="text" required value={values.bank} onChange={onText(set('bank'))} />
        </Field>
        <Field caption="Kart adı">
          <input type="text" required value={values.name} onChange={onText(set('name'))} />
        </Field>
        <Field caption="Son dört hane">
          <input type="text" inputMode="numeric" maxLength={4} value={values.last4} onChange={onText(set('last4'))} />
        </Field>
        {money('Kart limiti', 'limit')}
        <CardDayFields
          statementDay={bind(values, set, 'statementDay')}
          dueDay={bind(values, set, 'dueDay')}
          strategy={bind(values, set, 'shiftStrategy')}
        />
        <Field caption="Not (isteğe bağlı)" className="form-grid-span">
          <textarea rows={2} value={values.note} onChange={onText(set('note'))} />
        </Field>
      </div>
      <ChoiceRow
        caption="Kart aktif"
        explanation="Pasif kartlar yeni planlamalarda kullanılmaz."
        checked={values.active}
        onChange={set('active')}
      />
      {statement ? (
        <>
          <SectionTitle title="Ekstre bilgileri" hint="Dönem ve güncel borç ayrıdır" />
          <div className="form-grid form-grid--two">
            <StatementDateFields statementDate={bind(values, set, 'statementDate')} dueDate={bind(values, set, 'dueDate')} />
            {money('Ekstre tutarı', 'statementAmount')}
            {money('Güncel borç', 'currentDebt')}
            {money('Asgari ödeme', 'minimumPayment')}
          </div>
        </>
      ) : (
        <DrawerInfo icon={<ReceiptText size={18} />}>
          Bu karta henüz ekstre eklenmedi. “Yeni kayıt” menüsünden kart dönemi oluşturabilirsiniz.
        </DrawerInfo>
      )}
    </EditForm>
  );
}
