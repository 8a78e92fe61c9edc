import { CalendarClock } from 'lucide-react';
import { moneyText } from '../../shell/figureText';
import { fxModifier, signOf, type FxTotals } from './dealerFigures';

function differenceCaption(differenceMinor: number): string {
  if (differenceMinor > 0) return 'Kur zararı';
  if (differenceMinor < 0) return 'Kur kazancı';
  return 'Kur farkı';
}

/** The exchange-rate difference summed over every foreign-currency debt. */
export function FxSummary({ totals }: { totals: FxTotals }) {
  const { differenceMinor } = totals;
  return (
    <section className={fxModifier('dealer-fx-summary', differenceMinor)}>
      <div className="dealer-fx-summary-head">
        <CalendarClock size={18} />
        <div>
          <span>VADE KUR FARKI ANALİZİ</span>
          <small>{`${totals.count} döviz borcu · manuel kurlarla`}</small>
        </div>
      </div>
      <div className="dealer-fx-summary-figures">
        <div>
          <span>Alış TL karşılığı</span>
          <strong>{moneyText(totals.entryTryMinor, 'TRY')}</strong>
        </div>
        <div>
          <span>Bugünkü TL karşılığı</span>
          <strong>{moneyText(totals.currentTryMinor, 'TRY')}</strong>
        </div>
        <div>
          <span>{differenceCaption(differenceMinor)}</span>
          <strong>{signOf(differenceMinor) + moneyText(Math.abs(differenceMinor), 'TRY')}</strong>
        </div>
      </div>
    </section>
  );
}
