// Turning the parsed orders of one workbook into records: imported orders
// with their payout days, marketplaces and aliases made on the way, estimated
// receivables grouped by marketplace and payout day, and one import batch.
// Orders whose reference was imported before are left out, so the same list
// can be imported again without counting an order twice.

import { ISO_DAY_PATTERN, makePrefixedId, type AppState, type ImportedOrder, type IsoDay, type Marketplace, type ShiftStrategy } from '../state/types';
import { importRecordsOf } from '../state/listEntries';
import { holidaysOf } from '../state/settingsEdits';
import { computeExpectedDate, marketplaceNameKey } from './marketplaceKey';
import type { ParsedOrder } from './orderRows';

export type BaseDateField = 'orderDate' | 'addedDate' | 'deliveryDate' | 'manual';

export interface ImportMapping {
  /** An existing marketplace's id, or "new:" and the key for one found by name or created. */
  marketplaceId: string;
  marketplaceName: string;
  baseDateField: BaseDateField;
  manualDate?: IsoDay | '';
  paymentWeekday: number;
  waitingDays: number;
  shiftStrategy: ShiftStrategy;
}

/** Import rules by marketplace key. A Map, so a key such as "__proto__" is a key like any other. */
export type ImportRules = ReadonlyMap<string, ImportMapping>;

export interface ImportSummary {
  importedOrders: number;
  duplicateOrders: number;
  skippedOrders: number;
  totalMinor: number;
}

export const NEW_MARKETPLACE_PREFIX = 'new:';

/**
 * The base day of an order under its rule: the rule's manual day or the
 * order's own day of that name. Nothing when it is absent, empty, or not a
 * day of four-digit year (a date field may take a longer one), since no
 * payout day of another form may be stored.
 */
export function resolveBaseDate(order: ParsedOrder, rule: ImportMapping): IsoDay | undefined {
  const day = rule.baseDateField === 'manual' ? rule.manualDate : order[rule.baseDateField];
  return day !== undefined && ISO_DAY_PATTERN.test(day) ? day : undefined;
}

/** The first marketplace of each key, kept up to date as marketplaces are added. */
function marketplacesByKey(marketplaces: readonly Marketplace[]): Map<string, string> {
  const byKey = new Map<string, string>();
  for (const marketplace of marketplaces) {
    const key = marketplaceNameKey(marketplace.name);
    if (key !== undefined && !byKey.has(key)) byKey.set(key, marketplace.id);
  }
  return byKey;
}

interface ReceivableGroup {
  marketplaceId: string;
  expectedDate: IsoDay;
  amountMinor: number;
  orderCount: number;
}

/**
 * The state after importing the orders under the rules, and what was done.
 * The given state is left as it is; an order without a rule or a base day,
 * and an order whose reference is known, leave no trace.
 */
export function applyOrderImport(
  state: AppState,
  orders: readonly ParsedOrder[],
  rules: ImportRules,
  fileName: string,
  importedAt: string,
): { state: AppState; summary: ImportSummary } {
  // A deep copy, except that the imported orders already stored are shared
  // with the given state rather than cloned: an import only appends to that
  // list and never changes a stored order, and cloning a hundred thousand of
  // them would cost more than the whole import.
  const next: AppState = { ...structuredClone({ ...state, importedOrders: [] }), importedOrders: state.importedOrders.slice() };
  const batchId = makePrefixedId('batch');
  // A restored payload may lack its holiday list, or hold a null in it: neither is a holiday.
  const holidays = new Set(holidaysOf(next).map((holiday) => holiday.date));
  const knownRefs = new Set(importRecordsOf(next, 'importedOrders').map((order) => order.externalRef));
  const marketplaceOfKey = marketplacesByKey(next.marketplaces);
  const aliasKeys = new Set(importRecordsOf(next, 'marketplaceAliases').map((alias) => alias.key));
  const added: ImportedOrder[] = [];
  const groups = new Map<string, ReceivableGroup>();
  // Orders of one rule share few base days: each payout day is worked out once.
  const expectedDays = new Map<ImportMapping, Map<IsoDay, IsoDay>>();
  const expectedDateOf = (rule: ImportMapping, baseDate: IsoDay): IsoDay => {
    let days = expectedDays.get(rule);
    if (!days) expectedDays.set(rule, (days = new Map()));
    let day = days.get(baseDate);
    if (day === undefined) {
      day = computeExpectedDate(baseDate, rule.waitingDays, rule.paymentWeekday, rule.shiftStrategy, holidays);
      days.set(baseDate, day);
    }
    return day;
  };
  let duplicateOrders = 0;
  let skippedOrders = 0;

  for (const order of orders) {
    if (knownRefs.has(order.externalRef)) {
      duplicateOrders++;
      continue;
    }
    const rule = rules.get(order.marketplaceKey);
    const baseDate = rule && resolveBaseDate(order, rule);
    const expectedDate = rule && baseDate && expectedDateOf(rule, baseDate);
    // A payout day past the year 9999 is no day of the stored form either.
    if (!rule || !expectedDate || !ISO_DAY_PATTERN.test(expectedDate)) {
      skippedOrders++;
      continue;
    }

    let marketplaceId = rule.marketplaceId;
    // A stored marketplace's identifier may be a number in a restored file; it names that marketplace all the same.
    if (typeof marketplaceId === 'string' && marketplaceId.startsWith(NEW_MARKETPLACE_PREFIX)) {
      const found = marketplaceOfKey.get(order.marketplaceKey);
      if (found === undefined) {
        marketplaceId = makePrefixedId('market');
        next.marketplaces.push({
          id: marketplaceId,
          name: rule.marketplaceName,
          active: true,
          paymentWeekday: rule.paymentWeekday,
          waitingDays: rule.waitingDays,
          shiftStrategy: rule.shiftStrategy,
          origin: 'excel',
        });
        marketplaceOfKey.set(order.marketplaceKey, marketplaceId);
      } else marketplaceId = found;
    }
    if (!aliasKeys.has(order.marketplaceKey)) {
      next.marketplaceAliases.push({
        id: makePrefixedId('alias'),
        key: order.marketplaceKey,
        rawValue: order.rawMarketplace,
        marketplaceId,
      });
      aliasKeys.add(order.marketplaceKey);
    }

    added.push({
      id: makePrefixedId('order'),
      externalRef: order.externalRef,
      marketplaceId,
      marketplaceKey: order.marketplaceKey,
      amountMinor: order.amountMinor,
      ...(order.orderDate !== undefined && { orderDate: order.orderDate }),
      ...(order.addedDate !== undefined && { addedDate: order.addedDate }),
      ...(order.deliveryDate !== undefined && { deliveryDate: order.deliveryDate }),
      baseDate,
      expectedDate,
      importBatchId: batchId,
      sourceRow: order.sourceRow,
    });
    knownRefs.add(order.externalRef);

    const groupKey = `${marketplaceId}|${expectedDate}`;
    const group = groups.get(groupKey);
    if (group) {
      group.amountMinor += order.amountMinor;
      group.orderCount++;
    } else groups.set(groupKey, { marketplaceId, expectedDate, amountMinor: order.amountMinor, orderCount: 1 });
  }

  for (const group of groups.values()) {
    next.receivables.push({
      id: makePrefixedId('recv'),
      marketplaceId: group.marketplaceId,
      expectedDate: group.expectedDate,
      amountMinor: group.amountMinor,
      currency: 'TRY',
      collectedMinor: 0,
      collections: [],
      source: 'excel',
      description: `${group.orderCount} sipariş • Excel aktarımı`,
      certainty: 'estimated',
      orderCount: group.orderCount,
      importBatchId: batchId,
      origin: 'excel',
    });
  }
  const totalMinor = added.reduce((sum, order) => sum + order.amountMinor, 0);
  next.importedOrders = next.importedOrders.concat(added);
  if (added.length > 0) {
    next.importBatches.push({ id: batchId, fileName, importedAt, orderCount: added.length, totalMinor });
  }
  return {
    state: next,
    summary: { importedOrders: added.length, duplicateOrders, skippedOrders, totalMinor },
  };
}
