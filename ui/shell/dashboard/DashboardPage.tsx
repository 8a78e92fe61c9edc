import type { Period, Transaction, TransactionFilter } from '../../engine';
import type { AppState, IsoDay } from '../../state/types';
import { Eyebrow } from '../Eyebrow';
import { rememberLast } from '../rememberLast';
import { CashFlowSection } from './CashFlowSection';
import { dashboardFigures } from './figures';
import { CustomPeriod, PeriodControl } from './PeriodControl';
import { Pulse } from './Pulse';
import { TransactionsSection } from './TransactionsSection';
import { UrgentList } from './UrgentList';

export interface DashboardProps {
  state: AppState;
  today: IsoDay;
  transactions: readonly Transaction[];
  period: Period;
  setPeriod: (period: Period) => void;
  filter: TransactionFilter;
  setFilter: (filter: TransactionFilter) => void;
  markComplete: (row: Transaction) => void;
}

/** The figures of a state, worked out once however often the user comes back to the dashboard. */
const figuresOnce = rememberLast(dashboardFigures);

export function DashboardPage({ state, today, transactions, period, setPeriod, filter, setFilter, markComplete }: DashboardProps) {
  const figures = figuresOnce(state, today, transactions, period, filter);
  return (
    <div className="page dashboard-page" data-tour="dashboard">
      <section className="dashboard-heading">
        <div>
          <Eyebrow>BUGÜNÜN FİNANS ÖZETİ</Eyebrow>
          <h1>Nakit nabzı</h1>
          <p>Önünüzdeki ödemeler ve beklenen tahsilatlar tek bakışta.</p>
        </div>
        <PeriodControl period={period} setPeriod={setPeriod} today={today} />
      </section>
      {period.kind === 'custom' && <CustomPeriod start={period.start} end={period.end} setPeriod={setPeriod} />}
      <Pulse figures={figures} />
      <UrgentList items={figures.urgent} today={today} setFilter={setFilter} markComplete={markComplete} />
      <TransactionsSection figures={figures} today={today} filter={filter} setFilter={setFilter} markComplete={markComplete} />
      <CashFlowSection days={figures.cashFlow} />
    </div>
  );
}
