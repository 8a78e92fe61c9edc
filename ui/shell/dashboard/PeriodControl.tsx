import type { Period } from '../../engine';
import type { IsoDay } from '../../state/types';

interface PeriodChoice {
  label: string;
  isActive: (period: Period) => boolean;
  /** The period a press sets; "Özel" always starts anew at today to today. */
  choose: (today: IsoDay) => Period;
}

const dayChoice = (days: number): PeriodChoice => ({
  label: `${days} gün`,
  isActive: (period) => period.kind === 'days' && period.days === days,
  choose: () => ({ kind: 'days', days }),
});

const PERIOD_CHOICES: readonly PeriodChoice[] = [
  { label: 'Bugün', isActive: (period) => period.kind === 'today', choose: () => ({ kind: 'today' }) },
  dayChoice(7),
  dayChoice(15),
  dayChoice(30),
  { label: 'Bu ay', isActive: (period) => period.kind === 'month', choose: () => ({ kind: 'month' }) },
  {
    label: 'Özel',
    isActive: (period) => period.kind === 'custom',
    choose: (today) => ({ kind: 'custom', start: today, end: today }),
  },
];

interface PeriodProps {
  period: Period;
  setPeriod: (period: Period) => void;
  today: IsoDay;
}

export function PeriodControl({ period, setPeriod, today }: PeriodProps) {
  return (
    <div className="period-control" role="group" aria-label="Zaman aralığı">
      {PERIOD_CHOICES.map((choice) => (
        <button
          key={choice.label}
          type="button"
          className={choice.isActive(period) ? 'active' : undefined}
          aria-pressed={choice.isActive(period)}
          onClick={() => setPeriod(choice.choose(today))}
        >
          {choice.label}
        </button>
      ))}
    </div>
  );
}

/** The two date fields of a custom range; an emptied field gives the empty text. */
export function CustomPeriod({ start, end, setPeriod }: { start: IsoDay; end: IsoDay; setPeriod: (period: Period) => void }) {
  return (
    <section className="custom-period" aria-label="Özel tarih aralığı">
      <label>
        <span>Başlangıç</span>
        <input type="date" value={start} onChange={(event) => setPeriod({ kind: 'custom', start: event.target.value, end })} />
      </label>
      <label>
        <span>Bitiş</span>
        <input
          type="date"
          value={end}
          min={start || undefined}
          onChange={(event) => setPeriod({ kind: 'custom', start, end: event.target.value })}
        />
      </label>
    </section>
  );
}
