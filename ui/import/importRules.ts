// The import drawer's rules and figures, as pure functions of the parsed
// orders and the state: the first rule of each marketplace key, what each
// control does to a rule, and the counts and totals the drawer shows.

import { averageMinor } from '../engine';
import { importRecordsOf } from '../state/listEntries';
import { SHIFT_STRATEGIES, type AppState, type Marketplace, type ShiftStrategy } from '../state/types';
import { NEW_MARKETPLACE_PREFIX, resolveBaseDate, type BaseDateField, type ImportMapping, type ImportRules } from './applyOrderImport';
import { marketplaceNameKey } from './marketplaceKey';
import type { ParsedOrder } from './orderRows';

export const BASE_DATE_LABELS: readonly (readonly [BaseDateField, string])[] = [
  ['orderDate', 'Sipariş tarihi (Tarih)'],
  ['addedDate', 'Eklenme tarihi'],
  ['deliveryDate', 'Teslim tarihi'],
  ['manual', 'Manuel tarih'],
];

// What a new marketplace pays by until the user says otherwise: Tuesdays, a week after the base day.
const NEW_MARKETPLACE_RULE = { paymentWeekday: 2, waitingDays: 7, shiftStrategy: 'next-business-day' } as const;

/**
 * A stored payout number as a whole number in range, or undefined. A restored
 * file may hold it as a text of digits (read as its number; left as text it
 * would be joined to a day rather than added) or as anything else at all.
 */
function storedWhole(value: unknown, max: number): number | undefined {
  const number = typeof value === 'string' && /^[0-9]+$/.test(value.trim()) ? Number(value) : value;
  return typeof number === 'number' && Number.isInteger(number) && number >= 0 && number <= max ? number : undefined;
}

/**
 * A stored marketplace's payout rule. A part that cannot be read as one is
 * the new marketplace's instead, shown in the row and used as shown, rather
 * than a payout day before the waiting time ends or no payout day at all.
 */
function payoutRuleOf(marketplace: Marketplace): Pick<ImportMapping, 'paymentWeekday' | 'waitingDays' | 'shiftStrategy'> {
  const strategy: unknown = marketplace.shiftStrategy;
  return {
    paymentWeekday: storedWhole(marketplace.paymentWeekday, 6) ?? NEW_MARKETPLACE_RULE.paymentWeekday,
    waitingDays: storedWhole(marketplace.waitingDays, Number.MAX_SAFE_INTEGER) ?? NEW_MARKETPLACE_RULE.waitingDays,
    shiftStrategy: SHIFT_STRATEGIES.includes(strategy as ShiftStrategy) ? (strategy as ShiftStrategy) : NEW_MARKETPLACE_RULE.shiftStrategy,
  };
}

export const newMarketplaceValue = (key: string) => `${NEW_MARKETPLACE_PREFIX}${key}`;

/**
 * The first rule of a key: the marketplace its alias names (none when that
 * marketplace is gone), else the first marketplace whose name has the key,
 * else a new one named after the raw text; its payout rule with it.
 */
export function defaultImportMapping(state: AppState, key: string, rawText: string): ImportMapping {
  const alias = importRecordsOf(state, 'marketplaceAliases').find((candidate) => candidate.key === key);
  const marketplace: Marketplace | undefined = alias
    ? state.marketplaces.find((candidate) => candidate.id === alias.marketplaceId)
    : state.marketplaces.find((candidate) => marketplaceNameKey(candidate.name) === key);
  if (!marketplace) {
    return { marketplaceId: newMarketplaceValue(key), marketplaceName: rawText, baseDateField: 'orderDate', ...NEW_MARKETPLACE_RULE };
  }
  return {
    marketplaceId: marketplace.id,
    marketplaceName: marketplace.name,
    baseDateField: 'orderDate',
    ...payoutRuleOf(marketplace),
  };
}

/** A rule for every key, made from the key's first order: that order's raw text names a new marketplace. */
export function initialRules(state: AppState, orders: readonly ParsedOrder[]): Map<string, ImportMapping> {
  const rules = new Map<string, ImportMapping>();
  for (const order of orders) {
    if (!rules.has(order.marketplaceKey)) rules.set(order.marketplaceKey, defaultImportMapping(state, order.marketplaceKey, order.rawMarketplace));
  }
  return rules;
}

export interface Channel {
  key: string;
  /** The raw text of the key's last order. */
  rawText: string;
  orderCount: number;
}

/** The distinct keys in the order of their first order. */
export function channelsOf(orders: readonly ParsedOrder[]): Channel[] {
  const channels = new Map<string, Channel>();
  for (const order of orders) {
    const channel = channels.get(order.marketplaceKey);
    if (channel) {
      channel.rawText = order.rawMarketplace;
      channel.orderCount++;
    } else channels.set(order.marketplaceKey, { key: order.marketplaceKey, rawText: order.rawMarketplace, orderCount: 1 });
  }
  return [...channels.values()];
}

export interface ImportFigures {
  totalMinor: number;
  /** Halves toward positive infinity; 0 without orders. */
  averageMinor: number;
  /** Orders the apply would refuse for want of a rule or a base day. */
  blockedCount: number;
  /** Per key: orders that lack the day the rule's base names (not counted for a manual base). */
  missingDays: Map<string, number>;
}

export function importFigures(orders: readonly ParsedOrder[], rules: ImportRules): ImportFigures {
  let totalMinor = 0;
  let blockedCount = 0;
  const missingDays = new Map<string, number>();
  for (const order of orders) {
    totalMinor += order.amountMinor;
    const rule = rules.get(order.marketplaceKey);
    if (rule && resolveBaseDate(order, rule) !== undefined) continue;
    blockedCount++;
    if (rule && rule.baseDateField !== 'manual') missingDays.set(order.marketplaceKey, (missingDays.get(order.marketplaceKey) ?? 0) + 1);
  }
  return { totalMinor, averageMinor: averageMinor(orders.map((order) => order.amountMinor)), blockedCount, missingDays };
}

/**
 * The rule after a marketplace choice: an existing marketplace brings its
 * payout rule; "new" keeps the payout rule the row had.
 */
export function chooseMarketplace(rule: ImportMapping, value: string, channel: Channel, state: AppState): ImportMapping {
  const marketplace = state.marketplaces.find((candidate) => candidate.id === value);
  if (!marketplace) return { ...rule, marketplaceId: newMarketplaceValue(channel.key), marketplaceName: channel.rawText };
  return {
    ...rule,
    marketplaceId: marketplace.id,
    marketplaceName: marketplace.name,
    ...payoutRuleOf(marketplace),
  };
}

/**
 * The rules under the state as it is now. A marketplace a rule names can go
 * while the drawer is open (an undo from the toast); its row then offers the
 * channel's new marketplace, and the rule becomes that choice, keeping its
 * payout rule, rather than send orders to a marketplace no page shows. The
 * same map when every named marketplace is there.
 */
export function rulesOfState(rules: ImportRules, channels: readonly Channel[], state: AppState): ImportRules {
  let held: Map<string, ImportMapping> | undefined;
  for (const channel of channels) {
    const rule = rules.get(channel.key);
    if (!rule || rule.marketplaceId === newMarketplaceValue(channel.key)) continue;
    if (state.marketplaces.some((marketplace) => marketplace.id === rule.marketplaceId)) continue;
    (held ??= new Map(rules)).set(channel.key, chooseMarketplace(rule, newMarketplaceValue(channel.key), channel, state));
  }
  return held ?? rules;
}

/** Whole days of a typed waiting time: the fraction dropped; negative, empty or no number gives 0. */
export function waitingDaysOf(text: string): number {
  const days = Math.trunc(Number(text));
  return Number.isFinite(days) && days > 0 ? days : 0;
}
