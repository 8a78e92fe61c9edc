import { Check } from 'lucide-react';
import { memo } from 'react';
import type { CashFlowDay } from '../../engine';
import { formatDay } from '../../state/days';
import { Eyebrow } from '../Eyebrow';
import { useAllRows } from '../useAllRows';
import { formatTry } from './figures';

const sameDay = (a: { day: CashFlowDay }, b: { day: CashFlowDay }) =>
  a.day.date === b.day.date &&
  a.day.inflowMinor === b.day.inflowMinor &&
  a.day.outflowMinor === b.day.outflowMinor &&
  a.day.netMinor === b.day.netMinor;

/** The cash flow is built anew for every state; a day whose figures stayed is not drawn again. */
const CashFlowRow = memo(function CashFlowRow({ day }: { day: CashFlowDay }) {
  const gaining = day.netMinor >= 0;
  return (
    <tr>
      <td>
        <strong>{formatDay(day.date, { weekday: 'short', day: '2-digit', month: 'short' })}</strong>
      </td>
      <td className="numeric income-text">+{formatTry(day.inflowMinor)}</td>
      <td className="numeric">−{formatTry(day.outflowMinor)}</td>
      <td className={`numeric ${gaining ? 'income-text' : 'danger-text'}`}>
        <strong>{formatTry(day.netMinor)}</strong>
      </td>
    </tr>
  );
}, sameDay);

/** A screenful of days at once, then slices that double, as the transaction tables fill. */
const DAY_SLICES = { first: 16, step: 32, growing: true };

export function CashFlowSection({ days }: { days: readonly CashFlowDay[] }) {
  const shown = useAllRows(days, DAY_SLICES);
  return (
    <section className="cash-flow-section">
      <div className="section-title">
        <div>
          <Eyebrow>NAKİT AKIŞI</Eyebrow>
          <h2>Günlük giriş ve çıkışlar</h2>
        </div>
        <small>Tutarlar manuel kurlarla TL karşılığına çevrilir.</small>
      </div>
      <div className="cash-flow-table">
        <table>
          <thead>
            <tr>
              <th>Tarih</th>
              <th className="numeric">Beklenen giriş</th>
              <th className="numeric">Beklenen çıkış</th>
              <th className="numeric">Günlük fark</th>
            </tr>
          </thead>
          <tbody>
            {shown.map((day) => (
              <CashFlowRow key={day.date} day={day} />
            ))}
          </tbody>
        </table>
        {days.length === 0 && (
          <div className="empty-state">
            <Check size={22} />
            <strong>Bu aralıkta nakit hareketi yok</strong>
          </div>
        )}
      </div>
    </section>
  );
}
