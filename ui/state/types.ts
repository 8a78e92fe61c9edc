// The state payload: the one JSON document that holds everything the
// application stores. Every record type, enumeration and identifier rule of
// the payload lives here, so that the engine, the pages and the stores agree
// on one shape.
//
// Conventions every record follows:
// - days are ten-character texts (2026-07-15), compared as texts;
// - amounts are safe integers of minor units in members ending in `Minor`;
// - an optional member without a value is absent, never null or "";
// - members this file does not name are carried along untouched by every
//   operation, so a payload written by a newer build loses nothing here.

/** The current schema version; every payload is written with it. */
export const SCHEMA_VERSION = 5;

export type Currency = 'TRY' | 'USD' | 'EUR';
export const CURRENCIES: readonly Currency[] = ['TRY', 'USD', 'EUR'];

/** The currencies that carry a manual exchange rate (TRY converts one to one). */
export type ForeignCurrency = 'USD' | 'EUR';

export type RecordOrigin = 'demo' | 'user' | 'excel';
export type RecordSource = 'manual' | 'excel';
export type Certainty = 'estimated' | 'confirmed';
export type HolidayKind = 'official' | 'custom';
export type CardColor = 'navy' | 'emerald' | 'brick';

export type ShiftStrategy =
  | 'none'
  | 'next-business-day'
  | 'previous-business-day'
  | 'next-monday'
  | 'same-day-next-week'
  | 'warn-only';

export const SHIFT_STRATEGIES: readonly ShiftStrategy[] = [
  'none',
  'next-business-day',
  'previous-business-day',
  'next-monday',
  'same-day-next-week',
  'warn-only',
];

/** A day text: YYYY-MM-DD. */
export type IsoDay = string;
/** A timestamp text in ISO 8601 form with a zone designator; never parsed. */
export type Timestamp = string;

/**
 * The day check: exactly four ASCII digits, a hyphen, two digits, a hyphen,
 * two digits, nothing before or after. No `m` flag, so `$` does not match
 * before a line end. The shape only: 2026-13-45 passes.
 */
export const ISO_DAY_PATTERN = /^[0-9]{4}-[0-9]{2}-[0-9]{2}$/;

export interface PaymentEntry {
  id: string;
  date: IsoDay;
  amountMinor: number;
  note?: string;
}

export interface CreditCard {
  id: string;
  bank: string;
  name: string;
  last4?: string;
  limitMinor: number;
  statementDay: number;
  dueDay: number;
  shiftStrategy: ShiftStrategy;
  active: boolean;
  note?: string;
  color: CardColor;
  origin: RecordOrigin;
}

export interface CardStatement {
  id: string;
  cardId: string;
  statementDate: IsoDay;
  dueDate: IsoDay;
  statementMinor: number;
  currentMinor: number;
  minimumMinor: number;
  payments: PaymentEntry[];
  source: RecordSource;
  origin: RecordOrigin;
}

export interface Dealer {
  id: string;
  name: string;
  contact?: string;
  active: boolean;
  note?: string;
  origin: RecordOrigin;
}

export interface DealerDebt {
  id: string;
  dealerId: string;
  amountMinor: number;
  currency: Currency;
  debtDate: IsoDay;
  termDays: number;
  dueDate: IsoDay;
  /** Only for USD and EUR: the rate on the purchase day. */
  entryRateMinor?: number;
  description: string;
  documentNo?: string;
  payments: PaymentEntry[];
  source: RecordSource;
  origin: RecordOrigin;
}

export interface Marketplace {
  id: string;
  name: string;
  active: boolean;
  /** 0 (Sunday) to 6 (Saturday). */
  paymentWeekday: number;
  waitingDays: number;
  shiftStrategy: ShiftStrategy;
  note?: string;
  origin: RecordOrigin;
}

export interface Receivable {
  id: string;
  marketplaceId: string;
  expectedDate: IsoDay;
  amountMinor: number;
  currency: Currency;
  /** Always the sum of `collections`. */
  collectedMinor: number;
  collections: PaymentEntry[];
  source: RecordSource;
  description: string;
  certainty?: Certainty;
  orderCount?: number;
  importBatchId?: string;
  origin: RecordOrigin;
}

export interface Holiday {
  id: string;
  date: IsoDay;
  name: string;
  kind: HolidayKind;
}

export interface ExchangeRate {
  /** TRY minor units for one unit of the foreign currency. */
  minorRate: number;
  updatedAt: Timestamp;
}

export interface ImportedOrder {
  id: string;
  externalRef: string;
  marketplaceId: string;
  marketplaceKey: string;
  amountMinor: number;
  orderDate?: IsoDay;
  addedDate?: IsoDay;
  deliveryDate?: IsoDay;
  baseDate: IsoDay;
  expectedDate: IsoDay;
  importBatchId: string;
  /** Sheet row number; the header row is row 1. */
  sourceRow: number;
}

export interface ImportBatch {
  id: string;
  fileName: string;
  importedAt: Timestamp;
  orderCount: number;
  totalMinor: number;
}

export interface MarketplaceAlias {
  id: string;
  key: string;
  rawValue: string;
  marketplaceId: string;
}

export interface Preferences {
  onboardingVersion: number;
  onboardingCompleted: boolean;
}

export interface AppState {
  schemaVersion: number;
  cards: CreditCard[];
  statements: CardStatement[];
  dealers: Dealer[];
  dealerDebts: DealerDebt[];
  marketplaces: Marketplace[];
  receivables: Receivable[];
  /** Kept sorted by `date`. */
  holidays: Holiday[];
  exchangeRates: Record<ForeignCurrency, ExchangeRate>;
  importedOrders: ImportedOrder[];
  importBatches: ImportBatch[];
  marketplaceAliases: MarketplaceAlias[];
  preferences: Preferences;
}

/** What the holiday form hands over; `id` names the holiday being changed. */
export interface HolidayInput {
  date: string;
  name: string;
  kind: HolidayKind;
  id?: string;
}

/** A backup file the user picked: its bare name and its whole text. */
export interface PickedBackupFile {
  name: string;
  content: string;
}

/** The six lists whose records carry an `origin` and may be demo records. */
export const DEMO_COLLECTIONS = [
  'cards',
  'statements',
  'dealers',
  'dealerDebts',
  'marketplaces',
  'receivables',
] as const;

export type DemoCollection = (typeof DEMO_COLLECTIONS)[number];

export type IdPrefix =
  | 'card'
  | 'stmt'
  | 'dealer'
  | 'debt'
  | 'market'
  | 'recv'
  | 'order'
  | 'batch'
  | 'alias'
  | 'holiday'
  | 'payment';

/**
 * A random version 4 UUID in lower case. Built from getRandomValues rather
 * than crypto.randomUUID, which web views expose only in secure contexts, and
 * a page served from the host's own scheme need not count as one.
 */
export function randomUuid(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  bytes[6] = (bytes[6] & 0x0f) | 0x40; // version 4
  bytes[8] = (bytes[8] & 0x3f) | 0x80; // RFC 4122 variant
  const hex = Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

/** A new record identifier: the kind's prefix, a hyphen, a random v4 UUID. */
export function makePrefixedId(prefix: IdPrefix): string {
  return `${prefix}-${randomUuid()}`;
}
