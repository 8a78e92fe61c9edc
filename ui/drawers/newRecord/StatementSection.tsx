import { SectionTitle, SelectField } from '../../shell/drawer';
import type { SectionProps } from './sectionProps';
import { StatementFields } from './StatementFields';

export function StatementSection({ values, set, state }: SectionProps) {
  return (
    <>
      <SectionTitle title="Yeni kart dönemi" hint="Aynı kartta her ay ayrı ekstre tutulur." />
      {state.cards.length === 0 ? (
        <div className="form-error" role="alert">
          Önce bir kredi kartı oluşturun.
        </div>
      ) : (
        <>
          <SelectField caption="Kredi kartı" required value={values.cardId} onChange={set('cardId')}>
            {state.cards.map((card) => (
              <option key={card.id} value={card.id}>
                {`${card.bank} · ${card.name}`}
              </option>
            ))}
          </SelectField>
          <StatementFields values={values} set={set} />
        </>
      )}
    </>
  );
}
