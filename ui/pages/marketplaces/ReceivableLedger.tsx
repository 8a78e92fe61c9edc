import { memo } from 'react';
import { relativeDayLabel } from '../../engine';
import type { IsoDay } from '../../state/types';
import { Eyebrow } from '../../shell/Eyebrow';
import { dayText, moneyText } from '../../shell/figureText';
import { StatusBadge } from '../../shell/StatusBadge';
import { useAllRows } from '../../shell/useAllRows';
import { firstCharacter } from '../figures';
import { RecordActions, type Manage } from '../RecordActions';
import type { LedgerRow } from './marketFigures';

/** Drawn again only when its row changes: adding the next rows of the ledger leaves the drawn ones alone. */
const LedgerEntry = memo(function LedgerEntry({ row, today, manage }: { row: LedgerRow; today: IsoDay; manage: Manage }) {
  const { receivable, marketplace } = row;
  return (
    <article className="record-ledger-row">
      <div className="market-logo">{firstCharacter(marketplace.name)}</div>
      <div>
        <strong>{marketplace.name}</strong>
        <span>{receivable.description}</span>
      </div>
      <div>
        <span>Beklenen tarih</span>
        <strong>{relativeDayLabel(receivable.expectedDate, today)}</strong>
        <small>{dayText(receivable.expectedDate)}</small>
      </div>
      <StatusBadge status={row.status} />
      <div className="record-ledger-amount">
        <span>Kalan tahsilat</span>
        <strong>{moneyText(row.remainingMinor, receivable.currency)}</strong>
        <small>{receivable.certainty === 'estimated' ? 'Tahmini tarih' : 'Kesinleşti'}</small>
      </div>
      <RecordActions kind="receivable" id={receivable.id} subject={marketplace.name} manage={manage} />
    </article>
  );
});

/** A screenful of ledger rows at once, then eighty more each frame. */
const LEDGER_SLICES = { first: 16, step: 80 };

/** Every expected payout with its actions; with none, only the title shows. */
export function ReceivableLedger({ rows, today, manage }: { rows: readonly LedgerRow[]; today: IsoDay; manage: Manage }) {
  const shown = useAllRows(rows, LEDGER_SLICES);
  return (
    <section className="record-ledger">
      <div className="section-title">
        <div>
          <Eyebrow>PARANIN YATIŞ PLANI</Eyebrow>
          <h2>Beklenen tahsilatlar</h2>
        </div>
      </div>
      <div className="record-ledger-list">
        {shown.map((row) => (
          <LedgerEntry key={row.receivable.id} row={row} today={today} manage={manage} />
        ))}
      </div>
    </section>
  );
}
