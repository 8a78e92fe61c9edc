import { ArrowDownLeft, ArrowUpRight } from 'lucide-react';
import type { Direction, Transaction, TransactionFilter } from '../../engine';
import type { IsoDay } from '../../state/types';
import { Eyebrow } from '../Eyebrow';
import { TransactionTable } from '../TransactionTable';
import { formatTry, type DashboardFigures } from './figures';

const FILTERS: readonly { filter: TransactionFilter; label: string }[] = [
  { filter: 'all', label: 'Tümü' },
  { filter: 'overdue', label: 'Gecikenler' },
  { filter: 'completed', label: 'Tamamlananlar' },
];

interface PaneProps {
  direction: Direction;
  rows: readonly Transaction[];
  totalMinor: number;
  today: IsoDay;
  markComplete: (row: Transaction) => void;
}

function FlowPane({ direction, rows, totalMinor, today, markComplete }: PaneProps) {
  const incoming = direction === 'in';
  return (
    <article className={`flow-pane flow-pane--${direction}`}>
      <header className="flow-pane-head">
        <span className={`flow-pane-icon flow-pane-icon--${direction}`}>
          {incoming ? <ArrowDownLeft size={18} /> : <ArrowUpRight size={18} />}
        </span>
        <div>
          <small>{incoming ? 'GELEN PARA' : 'GİDEN PARA'}</small>
          <strong>{formatTry(totalMinor)}</strong>
        </div>
        <em>{rows.length} işlem</em>
      </header>
      <TransactionTable transactions={rows} today={today} markComplete={markComplete} />
    </article>
  );
}

interface SectionProps {
  figures: DashboardFigures;
  today: IsoDay;
  filter: TransactionFilter;
  setFilter: (filter: TransactionFilter) => void;
  markComplete: (row: Transaction) => void;
}

export function TransactionsSection({ figures, today, filter, setFilter, markComplete }: SectionProps) {
  return (
    <section className="transactions-section">
      <div className="section-title section-title--table">
        <div>
          <Eyebrow>TAKVİM</Eyebrow>
          <h2>Yaklaşan işlemler</h2>
        </div>
        <div className="transaction-filters">
          {FILTERS.map((choice) => (
            <button
              key={choice.filter}
              type="button"
              className={choice.filter === filter ? 'active' : undefined}
              aria-pressed={choice.filter === filter}
              onClick={() => setFilter(choice.filter)}
            >
              {choice.label}
            </button>
          ))}
        </div>
      </div>
      <div className="flow-panes">
        <FlowPane direction="in" rows={figures.incomingRows} totalMinor={figures.incomingTotalMinor} today={today} markComplete={markComplete} />
        <FlowPane direction="out" rows={figures.outgoingRows} totalMinor={figures.outgoingTotalMinor} today={today} markComplete={markComplete} />
      </div>
    </section>
  );
}
