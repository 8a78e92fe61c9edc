import { Building2, Check, CreditCard, Store } from 'lucide-react';
import { memo } from 'react';
import { relativeDayLabel, type Transaction, type TransactionKind } from '../engine';
import type { IsoDay } from '../state/types';
import { CompletionButton, useCompletionIds } from './CompletionButton';
import { dayText, moneyText, NO_FIGURE } from './figureText';
import { StatusBadge } from './StatusBadge';
import { useAllRows } from './useAllRows';

interface TransactionTableProps {
  transactions: readonly Transaction[];
  today: IsoDay;
  /** Without it the table offers no action. */
  markComplete?: (row: Transaction) => void;
}

function KindIcon({ kind }: { kind: TransactionKind }) {
  if (kind === 'card') return <CreditCard size={17} />;
  if (kind === 'dealer') return <Building2 size={17} />;
  return <Store size={17} />;
}

/** Drawn again only when its row, today or the action changes: a change redraws the rows it touched. */
const TransactionRow = memo(function TransactionRow({
  row,
  today,
  markComplete,
}: { row: Transaction } & Omit<TransactionTableProps, 'transactions'>) {
  const incoming = row.direction === 'in';
  const amount = moneyText(row.amountMinor, row.currency);
  const ids = useCompletionIds();
  return (
    <tr>
      <td>
        <strong className={row.status === 'overdue' ? 'danger-text' : undefined}>{relativeDayLabel(row.date, today)}</strong>
        <span>{dayText(row.date, { day: '2-digit', month: 'short' })}</span>
      </td>
      <td>
        <div>
          <span className={`type-icon type-icon--${row.kind}`}>
            <KindIcon kind={row.kind} />
          </span>
          <div id={ids.item}>
            <strong>{row.name}</strong>
            <span>{row.detail}</span>
          </div>
        </div>
      </td>
      <td>
        <span className="source-tag">{row.source === 'manual' ? 'Manuel' : 'Excel'}</span>
        {row.certainty === 'estimated' && <span className="estimate-tag">Tahmini</span>}
      </td>
      <td>
        <StatusBadge status={row.status} />
      </td>
      <td className="numeric">
        <strong className={incoming ? 'income-text' : undefined} id={ids.amount}>
          {/* An amount that cannot be read has no direction to show either. */}
          {amount === NO_FIGURE ? amount : (incoming ? '+' : '−') + amount}
        </strong>
      </td>
      <td>
        {markComplete && row.status !== 'completed' && (
          <CompletionButton row={row} ids={ids} className="row-action" markComplete={markComplete} />
        )}
      </td>
    </tr>
  );
});

/** A screenful of rows at once, then slices that double: a long table is filled in a dozen frames. */
const ROW_SLICES = { first: 16, step: 60, growing: true };

/** Transactions in the order given, one row each, with quick completion when offered. */
export function TransactionTable({ transactions, today, markComplete }: TransactionTableProps) {
  const rows = useAllRows(transactions, ROW_SLICES);
  return (
    <div className="table-wrap">
      <table>
        <thead>
          <tr>
            <th>Tarih</th>
            <th>İşlem</th>
            <th>Kaynak</th>
            <th>Durum</th>
            <th className="numeric">Tutar</th>
            <th>
              <span className="sr-only">İşlem</span>
            </th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <TransactionRow key={`${row.kind}-${row.id}`} row={row} today={today} markComplete={markComplete} />
          ))}
        </tbody>
      </table>
      {transactions.length === 0 && (
        <div className="empty-state">
          <Check size={24} />
          <strong>Bu filtrede açık işlem yok</strong>
          <span>Finans takviminiz şu an temiz görünüyor.</span>
        </div>
      )}
    </div>
  );
}
