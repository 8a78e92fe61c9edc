import { ArrowUpRight, CircleAlert, Clock } from 'lucide-react';
import { relativeDayLabel, type Transaction, type TransactionFilter } from '../../engine';
import { moneyText } from '../figureText';
import { formatDay } from '../../state/days';
import type { IsoDay } from '../../state/types';
import { CompletionButton, useCompletionIds } from '../CompletionButton';
import { Eyebrow } from '../Eyebrow';

interface UrgentProps {
  items: readonly Transaction[];
  today: IsoDay;
  setFilter: (filter: TransactionFilter) => void;
  markComplete: (row: Transaction) => void;
}

function UrgentRow({ item, today, markComplete }: { item: Transaction; today: IsoDay; markComplete: UrgentProps['markComplete'] }) {
  const overdue = item.status === 'overdue';
  const ids = useCompletionIds();
  return (
    <article className={`urgent-row urgent-row--${overdue ? 'danger' : 'warning'}`}>
      <span className="urgent-icon">{overdue ? <CircleAlert size={20} /> : <Clock size={20} />}</span>
      <div className="urgent-copy" id={ids.item}>
        <strong>{item.name}</strong>
        <span>{item.detail}</span>
      </div>
      <div className="urgent-date">
        <strong>{relativeDayLabel(item.date, today)}</strong>
        <span>{formatDay(item.date, { day: 'numeric', month: 'short' })}</span>
      </div>
      <strong className="urgent-amount" id={ids.amount}>{moneyText(item.amountMinor, item.currency)}</strong>
      <CompletionButton row={item} ids={ids} className="small-action" markComplete={markComplete} />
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
