import { CalendarClock } from 'lucide-react';
import { memo } from 'react';
import { relativeDayLabel } from '../../engine';
import type { IsoDay } from '../../state/types';
import { dayText, moneyText } from '../../shell/figureText';
import { StatusBadge } from '../../shell/StatusBadge';
import { initialsOf, plainRate } from '../figures';
import { RecordActions, type Manage } from '../RecordActions';
import { differenceLine, fxModifier, type DebtFigures, type ForeignFigures } from './dealerFigures';

/** What a foreign-currency debt costs in lira today against the day it was bought. */
function FxLine({ fx }: { fx: ForeignFigures }) {
  const { differenceMinor } = fx;
  return (
    <div className={fxModifier('dealer-fx', differenceMinor)}>
      <span className="dealer-fx-label">
        <CalendarClock size={14} />
        Vade kur farkı
      </span>
      <span className="dealer-fx-flow">
        {`Alışta ${moneyText(fx.entryTryMinor, 'TRY')} → Bugün ${moneyText(fx.currentTryMinor, 'TRY')}`}
      </span>
      <strong className="dealer-fx-diff">
        {differenceLine(differenceMinor)}
      </strong>
      <small>{`Alım kuru ${plainRate(fx.entryRateMinor)} ₺ · Güncel ${plainRate(fx.currentRateMinor)} ₺`}</small>
    </div>
  );
}

/** Drawn again only when its figures change: adding the next rows of a long list leaves the drawn ones alone. */
export const DealerDebtCard = memo(function DealerDebtCard({ figures, today, manage }: { figures: DebtFigures; today: IsoDay; manage: Manage }) {
  const { debt, dealer } = figures;
  return (
    <article className="dealer-debt-card">
      <div className="dealer-debt-main">
        <div className="directory-avatar">{initialsOf(dealer.name)}</div>
        <div className="directory-name">
          <h2>{dealer.name}</h2>
          <span>{debt.description}</span>
        </div>
        <div className="dealer-debt-meta">
          <div>
            <span>Alım</span>
            <strong>{dayText(debt.debtDate)}</strong>
          </div>
          <div>
            <span>{`Vade · ${debt.termDays} gün`}</span>
            <strong>{relativeDayLabel(debt.dueDate, today)}</strong>
            <small>{dayText(debt.dueDate)}</small>
          </div>
          <div>
            <span>Durum</span>
            <StatusBadge status={figures.status} />
          </div>
          <div className="directory-total">
            <span>Kalan borç</span>
            <strong>{moneyText(figures.remainingMinor, debt.currency)}</strong>
          </div>
        </div>
        <RecordActions kind="dealer" id={debt.id} subject={dealer.name} manage={manage} />
      </div>
      {figures.fx && <FxLine fx={figures.fx} />}
    </article>
  );
});
