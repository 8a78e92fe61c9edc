import { useState } from 'react';
import { DUE_DATE_LABEL } from '../../engine';
import type { CreditCard } from '../../state/types';
import { dayText, moneyText } from '../../shell/figureText';
import { StatusBadge } from '../../shell/StatusBadge';
import { StatementActions, type Manage } from '../RecordActions';
import type { StatementFigures } from './cardFigures';

interface StatementHistoryProps {
  card: CreditCard;
  older: readonly StatementFigures[];
  manage: Manage;
}

function HistoryRow({ card, figures, manage }: { card: CreditCard; figures: StatementFigures; manage: Manage }) {
  const { statement } = figures;
  const period = dayText(statement.statementDate, { month: 'long', year: 'numeric' });
  return (
    <div className="statement-history-row">
      <div>
        <strong>{period}</strong>
        <span>{`${DUE_DATE_LABEL} ${dayText(statement.dueDate)}`}</span>
      </div>
      <StatusBadge status={figures.status} />
      <div className="statement-history-amount">
        <span>Kalan</span>
        <strong>{moneyText(figures.remainingMinor, 'TRY')}</strong>
      </div>
      <StatementActions cardId={card.id} statementId={statement.id} subject={card.name} period={period} manage={manage} />
    </div>
  );
}

/**
 * The older statements, folded at first. Their rows are drawn only while the
 * disclosure is open: a card with years of statements costs nothing until the
 * user asks for its history.
 */
export function StatementHistory({ card, older, manage }: StatementHistoryProps) {
  const [open, setOpen] = useState(false);
  return (
    <details className="statement-history" open={open} onToggle={(event) => setOpen(event.currentTarget.open)}>
      <summary>
        Dönem geçmişi <span>{`${older.length} eski ekstre`}</span>
      </summary>
      {open && older.map((figures) => <HistoryRow key={figures.statement.id} card={card} figures={figures} manage={manage} />)}
    </details>
  );
}
