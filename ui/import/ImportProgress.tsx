import { Check } from 'lucide-react';
import { Fragment } from 'react';

export type ImportStep = 'select' | 'configure' | 'complete';

const STEPS: readonly (readonly [ImportStep, string])[] = [
  ['select', 'Dosya'],
  ['configure', 'Kurallar ve ön izleme'],
  ['complete', 'Sonuç'],
];

/** The three step marks joined by lines: done ones with a check, the current one marked active. */
export function ImportProgress({ step }: { step: ImportStep }) {
  const current = STEPS.findIndex(([id]) => id === step);
  return (
    <div className="import-progress" role="group" aria-label="Aktarım adımları">
      {STEPS.map(([id, name], index) => {
        const done = index < current;
        return (
          <Fragment key={id}>
            {index > 0 && <b aria-hidden="true" />}
            <span className={done ? 'done' : index === current ? 'active' : undefined} aria-current={index === current ? 'step' : undefined}>
              <i>{done ? <Check size={13} aria-label="tamamlandı" /> : index + 1}</i>
              {name}
            </span>
          </Fragment>
        );
      })}
    </div>
  );
}
