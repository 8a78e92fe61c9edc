import { describe, expect, it } from 'vitest';
import { normalizeState } from '../ui/state/normalize';
import { parseJson } from '../ui/state/safeJson';
import { referencePayload, referencePayloadText } from './reference-payload.mjs';

type Entry = { amountMinor: number };
type Loose = Record<string, any>;

const UUID_ID = /^[a-z]+-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const sum = (entries: Entry[]) => entries.reduce((total, entry) => total + entry.amountMinor, 0);

function idsOf(list: Loose[]): Set<string> {
  return new Set(list.map((record) => record.id));
}

describe('the reference payload', { timeout: 60_000 }, () => {
  const small: Loose = referencePayload({ orders: 6000 });

  it('is a payload the application stores as it is: normalising its text changes nothing', () => {
    const text = referencePayloadText({ orders: 6000 });
    expect(text).toBe(JSON.stringify(small));
    expect(JSON.stringify(normalizeState(parseJson(text)))).toBe(text);
  });

  it('keeps the import\'s own sums: orders per receivable, batch totals, collections', () => {
    const byGroup = new Map<string, Entry[]>();
    for (const order of small.importedOrders) {
      const key = `${order.importBatchId}|${order.marketplaceId}|${order.expectedDate}`;
      byGroup.set(key, [...(byGroup.get(key) ?? []), order]);
    }
    for (const receivable of small.receivables) {
      const orders = byGroup.get(`${receivable.importBatchId}|${receivable.marketplaceId}|${receivable.expectedDate}`)!;
      expect([receivable.amountMinor, receivable.orderCount]).toEqual([sum(orders), orders.length]);
      expect(receivable.collectedMinor).toBe(sum(receivable.collections));
      expect(receivable.collectedMinor).toBeLessThanOrEqual(receivable.amountMinor);
    }
    for (const batch of small.importBatches) {
      const orders = small.importedOrders.filter((order: Loose) => order.importBatchId === batch.id);
      expect([batch.orderCount, batch.totalMinor]).toEqual([orders.length, sum(orders)]);
    }
    for (const record of [...small.statements, ...small.dealerDebts]) {
      expect(sum(record.payments)).toBeLessThanOrEqual(record.statementMinor ?? record.amountMinor);
    }
  });

  it('holds no reference to a missing record and no repeated identifier or order reference', () => {
    const references: [Loose[], string, Loose[]][] = [
      [small.statements, 'cardId', small.cards],
      [small.dealerDebts, 'dealerId', small.dealers],
      [small.receivables, 'marketplaceId', small.marketplaces],
      [small.receivables, 'importBatchId', small.importBatches],
      [small.importedOrders, 'marketplaceId', small.marketplaces],
      [small.importedOrders, 'importBatchId', small.importBatches],
      [small.marketplaceAliases, 'marketplaceId', small.marketplaces],
    ];
    for (const [list, member, targets] of references) {
      const known = idsOf(targets);
      expect(list.filter((record) => !known.has(record[member]))).toEqual([]);
    }
    for (const name of ['cards', 'statements', 'dealers', 'dealerDebts', 'marketplaces', 'receivables', 'importedOrders', 'importBatches']) {
      expect(idsOf(small[name]).size).toBe(small[name].length);
      expect(small[name].every((record: Loose) => UUID_ID.test(record.id))).toBe(true);
    }
    expect(new Set(small.importedOrders.map((order: Loose) => order.externalRef)).size).toBe(small.importedOrders.length);
  });

  it('is a year of a busy seller at full size', () => {
    const full: Loose = referencePayload();
    const open = full.receivables.filter((receivable: Loose) => receivable.collectedMinor < receivable.amountMinor);
    expect(full.importedOrders).toHaveLength(100_000);
    expect(open.length).toBeGreaterThanOrEqual(100);
    expect(open.length).toBeLessThan(1000);
    expect(open.length).toBeLessThan(full.receivables.length / 4);
    expect(full.statements).toHaveLength(36);
    expect(full.dealerDebts).toHaveLength(500);
    expect(new Set(full.dealerDebts.map((debt: Loose) => debt.currency))).toEqual(new Set(['TRY', 'USD', 'EUR']));
    expect(full.dealerDebts.some((debt: Loose) => debt.payments.length > 0)).toBe(true);
  });
});
