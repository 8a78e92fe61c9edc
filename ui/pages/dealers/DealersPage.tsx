import type { AppState, IsoDay } from '../../state/types';
import { PageHeading } from '../../shell/PageHeading';
import { rememberLast } from '../../shell/rememberLast';
import { useAllRows } from '../../shell/useAllRows';
import { rateTableOf } from '../../engine';
import type { Manage } from '../RecordActions';
import { RecordEmptyState } from '../RecordEmptyState';
import { DealerDebtCard } from './DealerDebtCard';
import { debtFigures, fxTotals } from './dealerFigures';
import { FxSummary } from './FxSummary';

export interface DealersPageProps {
  state: AppState;
  today: IsoDay;
  manage: Manage;
}

/** A screenful of debt cards at once, then sixty more each frame (those out of sight cost little). */
const DEBT_SLICES = { first: 12, step: 60 };

/** The page's figures, worked out once per state however often the page is visited. */
const figuresOnce = rememberLast((state: AppState, today: IsoDay) => {
  const rates = rateTableOf(state);
  return { debts: debtFigures(state, rates, today), totals: fxTotals(state.dealerDebts, rates) };
});

/** Every debt to a dealer, with the exchange-rate difference of the foreign-currency ones. */
export function DealersPage({ state, today, manage }: DealersPageProps) {
  const { debts, totals } = figuresOnce(state, today);
  const rows = useAllRows(debts, DEBT_SLICES);
  return (
    <div className="page inner-page" data-tour="dealers">
      <PageHeading
        eyebrow="TEDARİKÇİLER"
        title="Bayiler"
        description="Her bayi altındaki vadeli borçları, ürün alımlarını ve vade kur farkını takip edin."
      />
      {totals.count > 0 && <FxSummary totals={totals} />}
      {state.dealerDebts.length === 0 && (
        <RecordEmptyState
          title="Henüz bayi borcu yok"
          description="Yeni bir bayi oluşturun veya mevcut bayiye vadeli borç ekleyin."
        />
      )}
      <div className="directory-list">
        {rows.map((figures) => (
          <DealerDebtCard key={figures.debt.id} figures={figures} today={today} manage={manage} />
        ))}
      </div>
    </div>
  );
}
