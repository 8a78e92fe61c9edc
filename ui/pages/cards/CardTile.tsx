import { Receipt } from 'lucide-react';
import { memo, type ReactNode } from 'react';
import { DUE_DATE_LABEL, relativeDayLabel } from '../../engine';
import type { CreditCard } from '../../state/types';
import { dayText, moneyText, NO_FIGURE } from '../../shell/figureText';
import { StatusBadge } from '../../shell/StatusBadge';
import { RecordActions, type Manage } from '../RecordActions';
import { usagePercent, type CardFigures, type StatementFigures } from './cardFigures';
import { CardVisual } from './CardVisual';
import { StatementHistory } from './StatementHistory';

function TitleRow({ card, children }: { card: CreditCard; children: ReactNode }) {
  return (
    <div className="entity-title">
      <div>
        <span>{card.bank}</span>
        <h2>{card.name}</h2>
      </div>
      {children}
    </div>
  );
}

/** A card that has no statement yet: a notice in place of the figures, and nothing to pay. */
function EmptyCardTile({ card, manage }: { card: CreditCard; manage: Manage }) {
  return (
    <article className="entity-card card-entity card-entity--empty">
      <CardVisual card={card} />
      <div className="entity-card-body">
        <TitleRow card={card}>
          <span className="source-tag">{card.active ? 'Aktif' : 'Pasif'}</span>
        </TitleRow>
        <div className="card-empty-period">
          <Receipt size={21} />
          <div>
            <strong>Ekstre bekleniyor</strong>
            <span>Yeni kayıt menüsünden ilk kart dönemini ekleyin.</span>
          </div>
        </div>
        <RecordActions kind="card" id={card.id} subject={card.name} manage={manage} canPay={false} />
      </div>
    </article>
  );
}

function Usage({ card, current }: { card: CreditCard; current: StatementFigures }) {
  const percent = usagePercent(current.statement.currentMinor, card.limitMinor);
  const known = Number.isFinite(percent);
  return (
    <div className="usage">
      <div>
        <span>Limit kullanımı</span>
        <strong>{known ? `%${percent}` : NO_FIGURE}</strong>
      </div>
      <div className="usage-track">
        <i style={{ width: `${known ? Math.max(0, Math.min(percent, 100)) : 0}%` }} />
      </div>
      <small>{`${moneyText(current.statement.currentMinor, 'TRY')} / ${moneyText(card.limitMinor, 'TRY')}`}</small>
    </div>
  );
}

/** Drawn again only when its figures change: adding the next tiles of a long list leaves the drawn ones alone. */
export const CardTile = memo(function CardTile({ figures, today, manage }: { figures: CardFigures; today: string; manage: Manage }) {
  const { card, current, older } = figures;
  if (!current) return <EmptyCardTile card={card} manage={manage} />;
  return (
    <article className="entity-card card-entity">
      <CardVisual card={card} />
      <div className="entity-card-body">
        <TitleRow card={card}>
          <StatusBadge status={current.status} />
        </TitleRow>
        <div className="card-figures">
          <div>
            <span>Kalan dönem borcu</span>
            <strong>{moneyText(current.remainingMinor, 'TRY')}</strong>
          </div>
          <div>
            <span>{DUE_DATE_LABEL}</span>
            <strong>{relativeDayLabel(current.statement.dueDate, today)}</strong>
            <small>{dayText(current.statement.dueDate)}</small>
          </div>
        </div>
        <Usage card={card} current={current} />
        <RecordActions
          kind="card"
          id={card.id}
          subject={card.name}
          manage={manage}
          currentStatementId={current.statement.id}
        />
        {older.length > 0 && <StatementHistory card={card} older={older} manage={manage} />}
      </div>
    </article>
  );
});
