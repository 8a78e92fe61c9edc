import { FileSpreadsheet, Upload } from 'lucide-react';
import type { AppState, IsoDay } from '../../state/types';
import { PageHeading } from '../../shell/PageHeading';
import { rememberLast } from '../../shell/rememberLast';
import { rateTableOf } from '../../engine';
import type { Manage } from '../RecordActions';
import { RecordEmptyState } from '../RecordEmptyState';
import { ledgerRows, marketFigures, orderInsights } from './marketFigures';
import { MarketRow } from './MarketRow';
import { OrderInsightsStrip } from './OrderInsightsStrip';
import { ReceivableLedger } from './ReceivableLedger';

export interface MarketplacesPageProps {
  state: AppState;
  today: IsoDay;
  onImport: () => void;
  manage: Manage;
}

/** The page's figures, worked out once per state however often the page is visited. */
const figuresOnce = rememberLast((state: AppState, today: IsoDay) => ({
  markets: marketFigures(state, rateTableOf(state)),
  insights: orderInsights(state),
  ledger: ledgerRows(state, today),
}));

/** The marketplaces' payout rules, the expected payouts and the way into the order import. */
export function MarketplacesPage({ state, today, onImport, manage }: MarketplacesPageProps) {
  const { markets, insights, ledger } = figuresOnce(state, today);
  return (
    <div className="page inner-page" data-tour="marketplaces">
      <PageHeading
        eyebrow="TAHSİLAT KURALLARI"
        title="Pazaryerleri"
        description="Ödeme periyotlarını yönetin ve beklenen hakedişleri izleyin."
      />
      {state.marketplaces.length === 0 && (
        <RecordEmptyState
          title="Henüz pazaryeri yok"
          description="Ödeme günü ve bekleme kuralıyla ilk pazaryerinizi oluşturun."
        />
      )}
      {insights.count > 0 && <OrderInsightsStrip insights={insights} />}
      <div className="market-grid">
        {markets.map((figures) => (
          <MarketRow key={figures.marketplace.id} figures={figures} />
        ))}
      </div>
      <ReceivableLedger rows={ledger} today={today} manage={manage} />
      <div className="excel-note">
        <FileSpreadsheet size={24} />
        <div>
          <strong>Sipariş listesinden tahsilat planı oluşturun</strong>
          <span>Genel Toplam ve seçtiğiniz başlangıç tarihiyle tahmini ödeme günlerini hesaplayın.</span>
        </div>
        <button type="button" className="secondary-button" onClick={onImport}>
          <Upload size={16} />
          Excel'den aktar
        </button>
      </div>
    </div>
  );
}
