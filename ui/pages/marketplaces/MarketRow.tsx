import { WEEKDAY_NAMES } from '../../engine';
import { moneyText, NO_FIGURE } from '../../shell/figureText';
import { firstCharacter } from '../figures';
import { shiftLabel, type MarketFigures } from './marketFigures';

/** A marketplace with its payout rule and what is still expected from it; it has no actions of its own. */
export function MarketRow({ figures }: { figures: MarketFigures }) {
  const { marketplace } = figures;
  return (
    <article className="market-row">
      <div className="market-logo">{firstCharacter(marketplace.name)}</div>
      <div>
        <span>PAZARYERİ</span>
        <h2>{marketplace.name}</h2>
      </div>
      <dl>
        <div>
          <dt>Ödeme günü</dt>
          <dd>{WEEKDAY_NAMES[marketplace.paymentWeekday] ?? NO_FIGURE}</dd>
        </div>
        <div>
          <dt>Bekleme</dt>
          <dd>{`${marketplace.waitingDays} gün`}</dd>
        </div>
        <div>
          <dt>Kaydırma</dt>
          <dd>{shiftLabel(marketplace.shiftStrategy)}</dd>
        </div>
      </dl>
      <div className="market-total">
        <span>Beklenen</span>
        <strong>{moneyText(figures.expectedMinor, 'TRY')}</strong>
        <small>{`${figures.payoutCount} hakediş`}</small>
      </div>
    </article>
  );
}
