import { storedFieldText } from '../../shell/drawer';
import { moneyText } from '../../shell/figureText';
import type { Currency, PaymentEntry } from '../../state/types';
import { historyDayText, historyInOrder, isDayEntry } from './paymentHistory';

export function PaymentHistory({ title, entries, currency }: { title: string; entries: readonly PaymentEntry[]; currency: Currency }) {
  const listed = historyInOrder(entries);
  return (
    <section className="payment-history" aria-label={title}>
      <header>
        <h3>{title}</h3>
        <small>{listed.length} hareket</small>
      </header>
      {listed.length === 0 ? (
        <p>Henüz ödeme hareketi yok.</p>
      ) : (
        <ol>
          {listed.map((entry, index) => (
            <li key={`${entry.id}-${index}`}>
              <div>
                <strong>{moneyText(entry.amountMinor, currency)}</strong>
                {/* A restored entry may hold a note that is no text; an object would blank the whole window. */}
                <small>{storedFieldText(entry.note) || 'Açıklama yok'}</small>
              </div>
              <time dateTime={isDayEntry(entry) ? entry.date : undefined}>{historyDayText(entry)}</time>
            </li>
          ))}
        </ol>
      )}
    </section>
  );
}
