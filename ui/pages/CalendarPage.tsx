import type { Transaction } from '../engine';
import type { IsoDay } from '../state/types';
import { PageHeading } from '../shell/PageHeading';
import { TransactionTable } from '../shell/TransactionTable';

/** The payment calendar: every item of the active records in one list by day, completed ones included. */
export function CalendarPage({ transactions, today }: { transactions: readonly Transaction[]; today: IsoDay }) {
  return (
    <div className="page inner-page" data-tour="calendar">
      <PageHeading
        eyebrow="BİRLEŞİK GÖRÜNÜM"
        title="Ödeme Takvimi"
        description="Kart, bayi ve pazaryeri hareketlerini tek kronolojik listede görün."
      />
      <TransactionTable transactions={transactions} today={today} />
    </div>
  );
}
