// From the first worksheet's grid to orders: columns found by their header
// texts, and only the fields an expected payout needs. Customer names,
// identity numbers, tax and address columns are never looked at.

import type { IsoDay } from '../state/types';
import { normalizeMarketplaceKey } from './marketplaceKey';

/** One cell as the sheet reader gives it; undefined is an absent cell. */
export type CellValue = string | number | boolean | Date | undefined;

/** Row 0 is worksheet row 1; cell 0 of a row is column A. Rows may be sparse. */
export type SheetGrid = readonly (readonly CellValue[])[];

export interface ParsedOrder {
  externalRef: string;
  rawMarketplace: string;
  marketplaceKey: string;
  amountMinor: number;
  orderDate?: IsoDay;
  addedDate?: IsoDay;
  deliveryDate?: IsoDay;
  /** Worksheet row number; the header row is 1. */
  sourceRow: number;
}

export type ImportIssueCode = 'missing_reference' | 'missing_marketplace' | 'missing_amount';

export interface ImportIssue {
  rowNumber: number;
  code: ImportIssueCode;
}

export interface ParseResult {
  orders: ParsedOrder[];
  issues: ImportIssue[];
}

/** The header texts of each field, the preferred one first. */
export const IMPORT_COLUMN_ALIASES = {
  reference: ['ID', 'Sipariş Numarası', 'Platform Ref. No'],
  marketplace: ['Entegrasyon', 'Tedarikçi', 'supplier1', 'Ödeme Tipi'],
  amount: ['Genel Toplam'],
  orderDate: ['Tarih'],
  addedDate: ['Eklenme Tarihi'],
  deliveryDate: ['Teslim Tarihi'],
} as const satisfies Record<string, readonly string[]>;

type ImportField = keyof typeof IMPORT_COLUMN_ALIASES;

const FIRST_YEAR = 0;
const LAST_YEAR = 9999;
const SERIAL_OF_1970 = 25569;
const MS_PER_DAY = 86_400_000;
const LEADING_DAY = /^[0-9]{4}-[0-9]{2}-[0-9]{2}/;
// An optional sign, digits with an optional point and fraction, an optional
// exponent. Stricter than Number(), which would also take "0x1F", "Infinity"
// and an empty text.
const DECIMAL_NUMBER = /^[+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$/;

/**
 * A value's text form: a text unchanged, a number in its shortest decimal
 * form, a boolean as "true" or "false", a date-and-time as its ISO 8601
 * instant (the empty text when the date is invalid), absent as empty.
 */
function textForm(value: CellValue): string {
  if (value === undefined) return '';
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? '' : value.toISOString();
  return String(value);
}

/** A header cell in comparable form: trimmed and Turkish lower case; inner blanks stay as they are. */
export function normalizeHeader(value: CellValue): string {
  return textForm(value).trim().toLocaleLowerCase('tr-TR');
}

/** The leftmost column whose header matches one of the texts, or -1. */
export function findColumnIndex(header: readonly CellValue[], texts: readonly string[]): number {
  const wanted = new Set(texts.map(normalizeHeader));
  for (let column = 0; column < header.length; column++) {
    if (wanted.has(normalizeHeader(header[column]))) return column;
  }
  return -1;
}

/** The columns of each header text in its order of preference; texts without a column are left out. */
function aliasColumns(header: readonly CellValue[], texts: readonly string[]): number[] {
  return texts.map((text) => findColumnIndex(header, [text])).filter((column) => column >= 0);
}

function firstFilledCell(row: readonly CellValue[], columns: readonly number[]): CellValue {
  for (const column of columns) {
    const value = row[column];
    if (value !== undefined && value !== '') return value;
  }
  return undefined;
}

/**
 * The row's value under the first header text whose column holds one in this
 * row: a row with an empty preferred column falls back to the next text's.
 */
export function pickCellByAliases(row: readonly CellValue[], header: readonly CellValue[], texts: readonly string[]): CellValue {
  return firstFilledCell(row, aliasColumns(header, texts));
}

/** Whole minor units; nothing outside the safe-integer range, and never -0. */
function toMinor(amount: number): number | undefined {
  const minor = Math.round(amount * 100); // halves toward positive infinity
  if (!Number.isSafeInteger(minor)) return undefined;
  return minor === 0 ? 0 : minor;
}

// The whole part of an amount whose dots group it in thousands: "1.234", "-12.345.678".
// A first group of 0 ("0.500") groups nothing: that is a decimal point.
const THOUSANDS_GROUPS = /^[+-]?[1-9][0-9]{0,2}(?:\.[0-9]{3})+$/;

/**
 * Whether every dot of an amount text separates thousands in its whole part.
 * "12.5", "1234.56" and "1,234.56" are not the Turkish layout; dropping their
 * dots would read them ten to a hundred thousand times too large (or, with
 * the comma taken as the decimal point, a thousand times too small), a figure
 * that would then stand in the payout plan unnoticed.
 */
function dotsGroupThousands(text: string): boolean {
  if (!text.includes('.')) return true;
  const comma = text.indexOf(',');
  if (comma < 0) return THOUSANDS_GROUPS.test(text);
  return THOUSANDS_GROUPS.test(text.slice(0, comma)) && !text.includes('.', comma);
}

/**
 * An amount in minor units from a number, or from a text in the Turkish
 * layout: dots separate thousands, the first comma is the decimal point
 * ("1.234,56" is 123456). A text whose dots cannot be thousands separators
 * gives nothing, like any other text that is not an amount.
 */
export function parseAmountMinor(value: CellValue): number | undefined {
  if (typeof value === 'number') return Number.isFinite(value) ? toMinor(value) : undefined;
  if (typeof value !== 'string') return undefined;
  const text = value.trim();
  if (!dotsGroupThousands(text)) return undefined;
  const decimal = text.replaceAll('.', '').replace(',', '.');
  if (!DECIMAL_NUMBER.test(decimal)) return undefined;
  const amount = Number(decimal);
  return Number.isFinite(amount) ? toMinor(amount) : undefined;
}

/** The UTC day of an instant, or nothing when it is invalid or outside the years 0000 to 9999. */
function dayOfInstant(instant: number): IsoDay | undefined {
  const date = new Date(instant);
  const year = date.getUTCFullYear();
  if (Number.isNaN(year) || year < FIRST_YEAR || year > LAST_YEAR) return undefined;
  const two = (n: number) => String(n).padStart(2, '0');
  return `${String(year).padStart(4, '0')}-${two(date.getUTCMonth() + 1)}-${two(date.getUTCDate())}`;
}

/**
 * dayOfInstant, remembered by day: a list of many orders spans few days, and
 * every instant of one UTC day gives the same answer.
 */
function rememberedDays(): (instant: number) => IsoDay | undefined {
  const days = new Map<number, IsoDay | undefined>();
  return (instant) => {
    const dayNumber = Math.floor(instant / MS_PER_DAY);
    if (days.has(dayNumber)) return days.get(dayNumber);
    const day = dayOfInstant(instant);
    days.set(dayNumber, day);
    return day;
  };
}

/**
 * A day from a date-and-time, a serial day of the 1900 date system (its time
 * of day dropped) or a text beginning with YYYY-MM-DD. Other layouts, such as
 * 06.07.2026, give nothing.
 */
export function parseCellDate(value: CellValue, dayOf: (instant: number) => IsoDay | undefined = dayOfInstant): IsoDay | undefined {
  if (value instanceof Date) return dayOf(value.getTime());
  if (typeof value === 'number') {
    return Number.isFinite(value) ? dayOf(Math.round((value - SERIAL_OF_1970) * MS_PER_DAY)) : undefined;
  }
  if (typeof value !== 'string') return undefined;
  const text = value.trim();
  return LEADING_DAY.test(text) ? text.slice(0, 10) : undefined;
}

/**
 * Orders and issues of every row below the header row, in row order. A row
 * lacking its reference, marketplace or amount gives those issues and no
 * order. The columns of each header text are found once, the choice among
 * them is made anew in every row.
 */
export function parseOrderRows(grid: SheetGrid): ParseResult {
  const header = grid[0] ?? [];
  const columns = Object.fromEntries(
    Object.entries(IMPORT_COLUMN_ALIASES).map(([field, texts]) => [field, aliasColumns(header, texts)]),
  ) as Record<ImportField, number[]>;
  const orders: ParsedOrder[] = [];
  const issues: ImportIssue[] = [];
  // A list names few marketplaces over many rows: each text is keyed once.
  const keys = new Map<string, string>();
  const dayOf = rememberedDays();
  const keyOf = (raw: string) => {
    let key = keys.get(raw);
    if (key === undefined) keys.set(raw, (key = normalizeMarketplaceKey(raw)));
    return key;
  };

  for (let index = 1; index < grid.length; index++) {
    const row = grid[index] ?? [];
    const rowNumber = index + 1;
    const pick = (field: ImportField) => firstFilledCell(row, columns[field]);
    const reference = pick('reference');
    const marketplace = pick('marketplace');
    const amountMinor = parseAmountMinor(pick('amount'));
    if (reference === undefined) issues.push({ rowNumber, code: 'missing_reference' });
    if (marketplace === undefined) issues.push({ rowNumber, code: 'missing_marketplace' });
    if (amountMinor === undefined) issues.push({ rowNumber, code: 'missing_amount' });
    if (reference === undefined || marketplace === undefined || amountMinor === undefined) continue;

    const rawMarketplace = textForm(marketplace).trim();
    const orderDate = parseCellDate(pick('orderDate'), dayOf);
    const addedDate = parseCellDate(pick('addedDate'), dayOf);
    const deliveryDate = parseCellDate(pick('deliveryDate'), dayOf);
    const order: ParsedOrder = {
      externalRef: textForm(reference).trim(),
      rawMarketplace,
      marketplaceKey: keyOf(rawMarketplace),
      amountMinor,
      ...(orderDate !== undefined && { orderDate }),
      ...(addedDate !== undefined && { addedDate }),
      ...(deliveryDate !== undefined && { deliveryDate }),
      sourceRow: rowNumber,
    };
    orders.push(order);
  }
  return { orders, issues };
}
