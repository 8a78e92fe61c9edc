import { ArrowDownLeft, ArrowUpRight, CircleAlert, Receipt, Wallet } from 'lucide-react';
import { formatTry, type DashboardFigures } from './figures';

function NetPanel({ figures }: { figures: DashboardFigures }) {
  const { netMinor } = figures;
  const known = Number.isFinite(netMinor);
  const positive = netMinor >= 0;
  const sentence = !known
    ? 'Döviz kuru eksik olduğu için TL karşılığı hesaplanamadı.'
    : positive
      ? 'Beklenen girişler ödemeleri karşılıyor.'
      : 'Beklenen çıkışlar girişlerin üzerinde.';
  return (
    <div className="net-panel">
      <div className="net-panel-top">
        <span>Net nakit etkisi</span>
        <span className={`trend-pill ${positive ? 'positive' : 'negative'}`}>
          <ArrowUpRight size={14} />
          {figures.periodLabel}
        </span>
      </div>
      <strong>{formatTry(netMinor)}</strong>
      <p>{sentence}</p>
      <div className="net-breakdown">
        <div>
          <span className="money-icon money-icon--in">
            <ArrowDownLeft size={17} />
          </span>
          <div>
            <small>BEKLENEN GİRİŞ</small>
            <strong>{formatTry(figures.incomingMinor)}</strong>
          </div>
        </div>
        <div>
          <span className="money-icon money-icon--out">
            <ArrowUpRight size={17} />
          </span>
          <div>
            <small>BEKLENEN ÇIKIŞ</small>
            <strong>{formatTry(figures.outgoingMinor)}</strong>
          </div>
        </div>
      </div>
    </div>
  );
}

function MetricLedger({ figures }: { figures: DashboardFigures }) {
  const metrics = [
    {
      symbol: 'metric-symbol metric-symbol--danger',
      icon: <CircleAlert size={19} />,
      caption: 'GECİKMİŞ ÖDEME',
      amount: figures.overdueMinor,
      note: `${figures.overdueCount} açık işlem`,
    },
    {
      symbol: 'metric-symbol',
      icon: <Wallet size={19} />,
      caption: 'KART DÖNEM BORCU',
      amount: figures.cardDebtMinor,
      note: `${figures.activeCards} aktif kart`,
    },
    {
      symbol: 'metric-symbol',
      icon: <Receipt size={19} />,
      caption: 'TOPLAM BAYİ BORCU',
      amount: figures.dealerDebtMinor,
      note: `${figures.activeDealers} aktif bayi`,
    },
  ];
  return (
    <div className="metric-ledger">
      {metrics.map((metric) => (
        <div key={metric.caption}>
          <span className={metric.symbol}>{metric.icon}</span>
          <div>
            <small>{metric.caption}</small>
            <strong>{formatTry(metric.amount)}</strong>
            <em>{metric.note}</em>
          </div>
        </div>
      ))}
    </div>
  );
}

export function Pulse({ figures }: { figures: DashboardFigures }) {
  return (
    <section className="pulse-layout">
      <NetPanel figures={figures} />
      <MetricLedger figures={figures} />
    </section>
  );
}
