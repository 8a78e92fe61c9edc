import { moneyText } from '../../shell/figureText';
import type { OrderInsights } from './marketFigures';

/** Figures over every imported order, whatever became of their receivables. */
export function OrderInsightsStrip({ insights }: { insights: OrderInsights }) {
  return (
    <section className="order-insights">
      <div>
        <span>AKTARILAN SİPARİŞ</span>
        <strong>{insights.count}</strong>
      </div>
      <div>
        <span>ORTALAMA SİPARİŞ</span>
        <strong>{moneyText(insights.averageMinor, 'TRY')}</strong>
      </div>
      <div>
        <span>TOPLAM BEKLENEN</span>
        <strong>{moneyText(insights.totalMinor, 'TRY')}</strong>
      </div>
      <div>
        <span>SON AKTARIM</span>
        <strong>{insights.lastImportDay}</strong>
      </div>
    </section>
  );
}
