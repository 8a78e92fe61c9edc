// Normalisation: every payload that comes from outside the running interface
// (a store at start-up, a backup being restored) passes through here first.
// Payloads of schema versions 1 to 5 are brought to version 5 by filling in
// what earlier versions lacked; anything that is not a payload is refused.
// Nothing is dropped: members this code does not know are carried over, so a
// payload survives a round trip through an older build. Records that need no
// change are taken over as they are, not copied: a stored payload can hold a
// hundred thousand imported orders, and a payload that this version wrote
// comes out with every member the very one that was read.

import { daysBetween } from './days';
import { createDefaultState } from './defaultState';
import { DEMO_COLLECTIONS, ISO_DAY_PATTERN, SCHEMA_VERSION, type AppState, type DemoCollection } from './types';

type JsonObject = Record<string, unknown>;

const READABLE_VERSIONS = new Set([1, 2, 3, 4, 5]);
const ORIGINS = new Set(['demo', 'user', 'excel']);
const OPTIONAL_DEMO_LISTS = ['dealers', 'dealerDebts', 'marketplaces', 'receivables'] as const;
const IMPORT_LISTS = ['importedOrders', 'importBatches', 'marketplaceAliases'] as const;

const LEGACY_COLLECTION_NOTE = 'Önceki sürümden taşınan tahsilat toplamı';
const DEFAULT_TERM_DAYS = 30;

function isObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null;
}

function isRecord(value: unknown): value is JsonObject {
  return isObject(value) && !Array.isArray(value);
}

function isDay(value: unknown): value is string {
  return typeof value === 'string' && ISO_DAY_PATTERN.test(value);
}

function isFiniteNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

/**
 * The shape checks that decide whether a value is a payload at all. Beyond a
 * null entry, an entry that is not an object (a number, a text, a list) is
 * refused too: it cannot be a record, and turning it into one would invent data.
 */
function isPayloadShape(value: unknown): value is JsonObject {
  if (!isObject(value)) return false;
  if (!Array.isArray(value.cards) || !Array.isArray(value.statements)) return false;
  if (typeof value.schemaVersion !== 'number' || !READABLE_VERSIONS.has(value.schemaVersion)) return false;
  for (const name of OPTIONAL_DEMO_LISTS) {
    const list = value[name];
    if (list !== undefined && list !== null && !Array.isArray(list)) return false;
  }
  return DEMO_COLLECTIONS.every((name) => {
    const list = value[name];
    return !Array.isArray(list) || list.every(isRecord);
  });
}

function defaultIds(): Map<DemoCollection, Set<unknown>> {
  const defaults = createDefaultState();
  return new Map(DEMO_COLLECTIONS.map((name) => [name, new Set(defaults[name].map((r) => r.id))]));
}

/** The list with each record changed by `change`; the same list when no record changed. */
function mapRecords(list: readonly JsonObject[], change: (record: JsonObject) => JsonObject): JsonObject[] {
  let changed: JsonObject[] | undefined;
  list.forEach((record, index) => {
    const next = change(record);
    if (next !== record) (changed ??= list.slice(0, index)).push(next);
    else changed?.push(record);
  });
  return changed ?? (list as JsonObject[]);
}

function withOrigin(record: JsonObject, demoIds: Set<unknown>): JsonObject {
  if (ORIGINS.has(record.origin as string)) return record;
  const origin = demoIds.has(record.id) ? 'demo' : record.source === 'excel' ? 'excel' : 'user';
  return { ...record, origin };
}

/** Old versions kept only a collected total; it becomes one carried-over entry. */
function withCollections(receivable: JsonObject): JsonObject {
  if (Array.isArray(receivable.collections)) return receivable;
  const collected = receivable.collectedMinor;
  const collections = isFiniteNumber(collected) && collected > 0
    ? [{
        id: `legacy-collection-${String(receivable.id)}`,
        date: receivable.expectedDate,
        amountMinor: collected,
        note: LEGACY_COLLECTION_NOTE,
      }]
    : [];
  return { ...receivable, collections };
}

function hasDebtTerms(debt: JsonObject): boolean {
  return isFiniteNumber(debt.termDays) && isDay(debt.dueDate) && (!('entryRateMinor' in debt) || isFiniteNumber(debt.entryRateMinor));
}

function withDebtTerms(debt: JsonObject): JsonObject {
  if (hasDebtTerms(debt)) return debt;
  const next = { ...debt };
  if (!isFiniteNumber(debt.termDays)) {
    next.termDays = isDay(debt.debtDate) && isDay(debt.dueDate)
      ? Math.max(0, daysBetween(debt.debtDate, debt.dueDate))
      : DEFAULT_TERM_DAYS;
  }
  if (!isDay(debt.dueDate)) {
    if (debt.debtDate === undefined) delete next.dueDate;
    else next.dueDate = debt.debtDate;
  }
  if (!isFiniteNumber(debt.entryRateMinor)) delete next.entryRateMinor;
  return next;
}

/** Exactly the two members, already of their types: kept as they are. */
function isNormalPreferences(value: JsonObject): boolean {
  const keys = Object.keys(value);
  return (
    keys.length === 2 && keys[0] === 'onboardingVersion' && keys[1] === 'onboardingCompleted' &&
    isFiniteNumber(value.onboardingVersion) && value.onboardingVersion !== 0 &&
    typeof value.onboardingCompleted === 'boolean'
  );
}

function normalizePreferences(value: unknown): JsonObject {
  if (!isObject(value)) return { onboardingVersion: 1, onboardingCompleted: false };
  if (!Array.isArray(value) && isNormalPreferences(value)) return value;
  const version = Number(value.onboardingVersion);
  return {
    onboardingVersion: Number.isFinite(version) && version !== 0 ? version : 1,
    onboardingCompleted: value.onboardingCompleted === true,
  };
}

/**
 * Brings any value parsed from JSON to a version 5 payload, or gives
 * undefined when the value is not a payload. Never throws and never changes
 * the value it was given; the payload it gives shares with that value every
 * member and record that needed no change.
 */
export function normalizeState(value: unknown): AppState | undefined {
  if (!isPayloadShape(value)) return undefined;
  const ids = defaultIds();
  const result: JsonObject = { ...value, schemaVersion: SCHEMA_VERSION };

  for (const name of DEMO_COLLECTIONS) {
    const list = Array.isArray(value[name]) ? (value[name] as JsonObject[]) : [];
    result[name] = mapRecords(list, (record) => withOrigin(record, ids.get(name)!));
  }
  result.receivables = mapRecords(result.receivables as JsonObject[], withCollections);
  result.dealerDebts = mapRecords(result.dealerDebts as JsonObject[], withDebtTerms);
  for (const name of IMPORT_LISTS) {
    if (!Array.isArray(value[name])) result[name] = [];
  }
  result.preferences = normalizePreferences(value.preferences);
  return result as unknown as AppState;
}

/**
 * Whether normalisation gave back the payload it was given, member for
 * member: then the stored text already has the current form.
 */
export function isUnchangedByNormalization(value: unknown, state: AppState): boolean {
  if (!isObject(value)) return false;
  const before = Object.keys(value);
  const after = Object.keys(state) as (keyof AppState)[];
  return before.length === after.length && after.every((key, i) => key === before[i] && state[key] === (value as JsonObject)[key]);
}
