import { MoneyField } from '../../shell/drawer';
import { StatementDateFields, bind } from '../recordFields';
import type { SectionProps } from './sectionProps';

/** The five statement values, shared by a card's first statement and a further statement. */
export function StatementFields({ values, set }: Omit<SectionProps, 'state'>) {
  return (
    <div className="form-grid form-grid--two">
      <StatementDateFields statementDate={bind(values, set, 'statementDate')} dueDate={bind(values, set, 'dueDate')} />
      <MoneyField label="Dönem borcu" currency="TRY" value={values.statementDebt} onChange={set('statementDebt')} />
      <MoneyField label="Güncel borç" currency="TRY" value={values.currentDebt} onChange={set('currentDebt')} />
      <MoneyField label="Asgari ödeme" currency="TRY" value={values.minimumPayment} onChange={set('minimumPayment')} />
    </div>
  );
}
