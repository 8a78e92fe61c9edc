import { ArrowUpRight, CircleAlert, Clock } from 'lucide-react';
import { useId } from 'react';
import { relativeDayLabel, type Transaction, type TransactionFilter } from '../../engine';
import { moneyText } from '../figureText';
import { formatDay } from '../../state/days';
import type { IsoDay } from '../../state/types';
import { Eyebrow } from '../Eyebrow';
import { singleClick } from '../singleClick';

interface UrgentProps {
  items: readonly Transaction[];
  today: IsoDay;
  setFilter: (filter: TransactionFilter) => void;
  markComplete: (row: Transaction) => void;
}

function UrgentRow({ item, today, markComplete }: { item: Transaction; today: IsoDay; markComplete: UrgentProps['markComplete'] }) {
  const overdue = item.status === 'overdue';
  // The button reads the same on every row and pays the whole item off: it is described by what it completes.
  const id = useId();
  return (
    <article className={`urgent-row urgent-row--${overdue ? 'danger' : 'warning'}`}>
      <span className="urgent-icon">{overdue ? <CircleAlert size={20} /> : <Clock size={20} />}</span>
      <div className="urgent-copy" id={`${id}-item`}>
        <strong>{item.name}</strong>
        <span>{item.detail}</span>
      </div>
      <div className="urgent-date">
        <strong>{relativeDayLabel(item.date, today)}</strong>
        <span>{formatDay(item.date, { day: 'numeric', month: 'short' })}</span>
      </div>
      <strong className="urgent-amount" id={`${id}-amount`}>{moneyText(item.amountMinor, item.currency)}</strong>
      <button type="button" className="small-action" aria-describedby={`${id}-item ${id}-amount`} onClick={singleClick(() => markComplete(item))}>
        {item.direction === 'in' ? 'Tahsil edildi' : 'Ödendi'}
      </button>
    </article>
  );
}

export function UrgentList({ items, today, setFilter, markComplete }: UrgentProps) {
  return (
    <section className="urgent-section">
      <div className="section-title">
        <div>
          <Eyebrow danger>ÖNCELİKLİ</Eyebrow>
          <h2>Hemen ilgilenmeniz gerekenler</h2>
        </div>
        <button type="button" className="text-button" onClick={() => setFilter('overdue')}>
          Tüm uyarılar <ArrowUpRight size={16} />
        </button>
      </div>
      <div className="urgent-list">
        {items.map((item) => (
          <UrgentRow key={`${item.kind}-${item.id}`} item={item} today={today} markComplete={markComplete} />
        ))}
      </div>
    </section>
  );
}
