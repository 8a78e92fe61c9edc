import { ChoiceRow, Field, MoneyField, SectionTitle, onText } from '../../shell/drawer';
import { CardDayFields, bind } from '../recordFields';
import type { SectionProps } from './sectionProps';
import { StatementFields } from './StatementFields';

export function CardSection({ values, set }: SectionProps) {
  return (
    <>
      <SectionTitle title="Kart bilgileri" hint="Limit ve ödeme kuralı" />
      <div className="form-grid form-grid--two">
        <Field caption="Banka adı">
          <input type="text" required value={values.bank} onChange={onText(set('bank'))} />
        </Field>
        <Field caption="Kart adı">
          <input type="text" required value={values.cardName} onChange={onText(set('cardName'))} />
        </Field>
        <Field caption="Son dört hane">
          <input
            type="text"
            inputMode="numeric"
            maxLength={4}
            placeholder="İsteğe bağlı"
            value={values.last4}
            onChange={onText(set('last4'))}
          />
        </Field>
        <MoneyField label="Kart limiti" currency="TRY" value={values.limit} onChange={set('limit')} />
        <CardDayFields
          statementDay={bind(values, set, 'statementDay')}
          dueDay={bind(values, set, 'dueDay')}
          strategy={bind(values, set, 'cardStrategy')}
        />
        <Field caption="Kart notu (isteğe bağlı)" className="form-grid-span">
          <textarea rows={2} value={values.cardNote} onChange={onText(set('cardNote'))} />
        </Field>
      </div>
      <ChoiceRow
        caption="İlk ekstreyi de ekle"
        explanation="Dönem ve güncel borcu birbirinden ayrı tutun."
        checked={values.withStatement}
        onChange={set('withStatement')}
      />
      {values.withStatement && (
        <div className="form-subsection">
          <StatementFields values={values} set={set} />
        </div>
      )}
    </>
  );
}
