import { DUE_DATE_LABEL } from '../../engine';
import { Field, MoneyField, onText } from '../../shell/drawer';
import type { SectionProps } from './sectionProps';

/** The five statement values, shared by a card's first statement and a further statement. */
export function StatementFields({ values, set }: Omit<SectionProps, 'state'>) {
  return (
    <div className="form-grid form-grid--two">
      <Field caption="Hesap kesim tarihi">
        <input type="date" required value={values.statementDate} onChange={onText(set('statementDate'))} />
      </Field>
      <Field caption={DUE_DATE_LABEL}>
        <input type="date" required value={values.dueDate} onChange={onText(set('dueDate'))} />
      </Field>
      <MoneyField label="Dönem borcu" currency="TRY" value={values.statementDebt} onChange={set('statementDebt')} />
      <MoneyField label="Güncel borç" currency="TRY" value={values.currentDebt} onChange={set('currentDebt')} />
      <MoneyField label="Asgari ödeme" currency="TRY" value={values.minimumPayment} onChange={set('minimumPayment')} />
    </div>
  );
}
