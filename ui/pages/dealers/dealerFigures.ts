// What the dealer page derives: per debt its remaining amount and status, per
// foreign-currency debt its exchange-rate difference, and the totals of those
// differences. Dealers are looked up in a map built once, not searched per debt.

import {
  fxDifference,
  paidAmounts,
  paymentStatus,
  remainingMinor,
  sumMinor,
  type FxDifference,
  type PaymentStatus,
  type RateTable,
} from '../../engine';
import type { AppState, Dealer, DealerDebt, IsoDay } from '../../state/types';
import { moneyText, NO_FIGURE } from '../../shell/figureText';

export interface ForeignFigures extends FxDifference {
  entryRateMinor: number;
  currentRateMinor: number;
}

export interface DebtFigures {
  debt: DealerDebt;
  dealer: Dealer;
  remainingMinor: number;
  status: PaymentStatus;
  /** Only for a USD or EUR debt. */
  fx?: ForeignFigures;
}

export interface FxTotals {
  count: number;
  entryTryMinor: number;
  currentTryMinor: number;
  differenceMinor: number;
}

/** The difference is taken on the debt's whole amount: payments do not change it. */
function foreignFigures(debt: DealerDebt, rates: RateTable): ForeignFigures | undefined {
  if (debt.currency !== 'USD' && debt.currency !== 'EUR') return undefined;
  const currentRateMinor = rates[debt.currency];
  const stored = debt.entryRateMinor;
  // Like fxDifference, an entry rate not above 0 counts as none, so the rate line shows what was used.
  const entryRateMinor = stored !== undefined && stored > 0 ? stored : currentRateMinor;
  return { ...fxDifference(debt.amountMinor, entryRateMinor, currentRateMinor), entryRateMinor, currentRateMinor };
}

/** The listed debts, in stored order; a debt whose dealer no longer exists is left out. */
export function debtFigures(state: AppState, rates: RateTable, today: IsoDay): DebtFigures[] {
  const dealers = new Map(state.dealers.map((dealer) => [dealer.id, dealer]));
  return state.dealerDebts.flatMap((debt) => {
    const dealer = dealers.get(debt.dealerId);
    if (!dealer) return [];
    const paid = paidAmounts(debt.payments);
    const row: DebtFigures = {
      debt,
      dealer,
      remainingMinor: remainingMinor(debt.amountMinor, paid),
      status: paymentStatus(debt.amountMinor, sumMinor(paid), debt.dueDate, today),
    };
    const fx = foreignFigures(debt, rates);
    if (fx) row.fx = fx;
    return [row];
  });
}

/** Over every foreign debt, whatever its dealer, status or payments: the sums of the rounded per-debt values. */
export function fxTotals(debts: readonly DealerDebt[], rates: RateTable): FxTotals {
  const totals: FxTotals = { count: 0, entryTryMinor: 0, currentTryMinor: 0, differenceMinor: 0 };
  for (const debt of debts) {
    const fx = foreignFigures(debt, rates);
    if (!fx) continue;
    totals.count += 1;
    totals.entryTryMinor += fx.entryTryMinor;
    totals.currentTryMinor += fx.currentTryMinor;
    totals.differenceMinor += fx.differenceMinor;
  }
  return totals;
}

/** "kur zararı" above 0, "kur kazancı" below, "fark yok" at 0; the sign is the minus sign U+2212. */
export function signOf(differenceMinor: number): '+' | '−' | '' {
  if (differenceMinor > 0) return '+';
  if (differenceMinor < 0) return '−';
  return '';
}

/** The difference as its line reads; without a usable rate it is unknown: "—", never "fark yok". */
export function differenceLine(differenceMinor: number): string {
  if (Number.isNaN(differenceMinor)) return NO_FIGURE;
  const amount = `${signOf(differenceMinor)}${moneyText(Math.abs(differenceMinor), 'TRY')}`;
  if (differenceMinor > 0) return `${amount} · kur zararı`;
  if (differenceMinor < 0) return `${amount} · kur kazancı`;
  return `${amount} · fark yok`;
}

/** The modifier of a loss or a gain; none at 0 or when the difference is unknown. */
export function fxModifier(block: string, differenceMinor: number): string {
  if (differenceMinor > 0) return `${block} ${block}--loss`;
  if (differenceMinor < 0) return `${block} ${block}--gain`;
  return block;
}
