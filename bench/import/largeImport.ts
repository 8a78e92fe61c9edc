// A state that already holds many imported orders, and a new list of which
// half was imported before: what applying costs when both are large.

import type { applyOrderImport as Apply, ImportMapping } from '../../ui/import/applyOrderImport';
import type { ParsedOrder } from '../../ui/import/orderRows';
import { createDefaultState } from '../../ui/state/defaultState';
import type { AppState, ImportedOrder } from '../../ui/state/types';

const CHANNELS = ['trendyol', 'hepsiburada', 'n11', 'amazon', 'pazarama', 'çiçeksepeti'];

function parsedOrder(n: number): ParsedOrder {
  const key = CHANNELS[n % CHANNELS.length];
  const day = String(1 + (n % 28)).padStart(2, '0');
  return { externalRef: `ORD-${n}`, rawMarketplace: key, marketplaceKey: key, amountMinor: 1000 + (n % 50000), orderDate: `2026-07-${day}`, sourceRow: n + 2 };
}

function stateWithOrders(count: number): AppState {
  const state = createDefaultState();
  const imported: ImportedOrder[] = [];
  for (let n = 0; n < count; n++) {
    const order = parsedOrder(n);
    imported.push({
      id: `order-${n}`, externalRef: order.externalRef, marketplaceId: 'market-trendyol', marketplaceKey: order.marketplaceKey,
      amountMinor: order.amountMinor, orderDate: order.orderDate, baseDate: order.orderDate!, expectedDate: '2026-08-04',
      importBatchId: 'batch-old', sourceRow: order.sourceRow,
    });
  }
  return { ...state, importedOrders: imported };
}

/** Milliseconds of each of `runs` applies of `incoming` orders (the first half known) into `existing` imported orders. */
export function importIntoLargeState(apply: typeof Apply, existing: number, incoming: number, runs: number) {
  const state = stateWithOrders(existing);
  const orders = Array.from({ length: incoming }, (_, i) => parsedOrder(existing - incoming / 2 + i));
  const rules = new Map<string, ImportMapping>(
    CHANNELS.map((key) => [key, { marketplaceId: `new:${key}`, marketplaceName: key, baseDateField: 'orderDate', paymentWeekday: 2, waitingDays: 7, shiftStrategy: 'next-business-day' }]),
  );
  const times: number[] = [];
  let summary;
  for (let run = 0; run < runs; run++) {
    const started = performance.now();
    summary = apply(state, orders, rules, 'orders.xlsx', '2026-07-12T07:00:00.000Z').summary;
    times.push(performance.now() - started);
  }
  return { times, summary };
}
