import { formatMoney } from '../engine';
import { formatDay } from '../state/days';
import type { ParsedOrder } from './orderRows';

const PREVIEW_ROWS = 6;

/** The first orders of the file as they will enter the plan, whatever base days the rules name. */
export function PreviewTable({ orders }: { orders: readonly ParsedOrder[] }) {
  const more = orders.length - PREVIEW_ROWS;
  return (
    <>
      <div className="preview-table">
        <table>
          <thead>
            <tr>
              <th>Satır</th>
              <th>Referans</th>
              <th>Pazaryeri</th>
              <th>Sipariş tarihi</th>
              <th className="numeric">Tutar</th>
            </tr>
          </thead>
          <tbody>
            {orders.slice(0, PREVIEW_ROWS).map((order) => (
              <tr key={order.sourceRow}>
                <td>{order.sourceRow}</td>
                <td>
                  <strong>{order.externalRef}</strong>
                </td>
                <td>{order.rawMarketplace}</td>
                <td>{order.orderDate === undefined ? '—' : formatDay(order.orderDate)}</td>
                <td className="numeric">
                  <strong>{formatMoney(order.amountMinor, 'TRY')}</strong>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {more > 0 && <p className="preview-more">+ {more} sipariş daha</p>}
    </>
  );
}
