// Calendar days. A day is a YYYY-MM-DD text; all arithmetic runs on the UTC
// midnight of its date, so no result depends on the machine's time zone or on
// daylight saving. Only `todayIso` looks at the local clock, because "today"
// for the user is the date on their wall, not in Greenwich.
//
// Texts that are not days (bad input that slipped past a form) never throw
// here: arithmetic hands them back unchanged and formatDay shows them as they
// are, so a broken record cannot take a page down.

import { ISO_DAY_PATTERN, type IsoDay, type ShiftStrategy } from './types';

export const MS_PER_DAY = 86_400_000;

const EMPTY_HOLIDAYS: ReadonlySet<string> = new Set();

/**
 * The UTC midnight of the day, in milliseconds. Out-of-range months and days
 * carry over (2026-02-30 is 2026-03-02, month 13 is January of the next
 * year). setUTCFullYear, not Date.UTC, which would read years 0 to 99 as
 * 1900 to 1999. NaN when a piece is not a number, or the day not a text.
 */
export function parseIsoDay(day: IsoDay): number {
  // A stored record may hold anything where a day belongs (a number, nothing at all).
  if (typeof day !== 'string') return Number.NaN;
  const [year, month, dayOfMonth] = day.split('-').map(Number);
  // Called for every row on every drawing: no Date object where Date.UTC reads the year right.
  if (year >= 100) return Date.UTC(year, month - 1, dayOfMonth);
  const date = new Date(0);
  date.setUTCFullYear(year, month - 1, dayOfMonth);
  return date.getTime();
}

function pad(value: number, width: number): string {
  return String(Math.abs(value)).padStart(width, '0');
}

function formatYear(year: number): string {
  return (year < 0 ? '-' : '') + pad(year, 4);
}

/**
 * The UTC date of an instant as a day text. Years beyond 0000..9999 are
 * written in full (and then fail the day check); a non-finite instant gives
 * the empty text, which fails it too. Own formatting instead of
 * toISOString, which throws on invalid dates.
 */
export function toIsoDay(instant: number): IsoDay {
  const date = new Date(instant);
  if (!Number.isFinite(date.getTime())) return '';
  return `${formatYear(date.getUTCFullYear())}-${pad(date.getUTCMonth() + 1, 2)}-${pad(date.getUTCDate(), 2)}`;
}

/** Moves a day by n calendar days (negative goes back). */
export function addDays(day: IsoDay, n: number): IsoDay {
  const date = new Date(parseIsoDay(day));
  if (!Number.isFinite(date.getTime())) return day;
  date.setUTCDate(date.getUTCDate() + n);
  return toIsoDay(date.getTime());
}

/** 0 (Sunday) to 6 (Saturday); NaN for a text that is not a day. */
export function weekdayOf(day: IsoDay): number {
  return new Date(parseIsoDay(day)).getUTCDay();
}

export function isBusinessDay(day: IsoDay, holidays: ReadonlySet<string> = EMPTY_HOLIDAYS): boolean {
  const weekday = weekdayOf(day);
  return weekday !== 0 && weekday !== 6 && !holidays.has(day);
}

function stepUntilBusinessDay(day: IsoDay, step: 1 | -1, holidays: ReadonlySet<string>): IsoDay {
  let current = day;
  while (!isBusinessDay(current, holidays)) current = addDays(current, step);
  return current;
}

function nextMondayAfter(day: IsoDay, holidays: ReadonlySet<string>): IsoDay {
  let current = addDays(day, 1);
  while (weekdayOf(current) !== 1 || holidays.has(current)) current = addDays(current, 1);
  return current;
}

/**
 * Moves a day by a shift strategy. Any text that is not one of the six
 * strategies moves like `next-business-day`. Every loop ends: weekends come
 * round each week and the holiday set is finite.
 */
export function shiftDate(
  day: IsoDay,
  strategy: ShiftStrategy | string,
  holidays: ReadonlySet<string> = EMPTY_HOLIDAYS,
): IsoDay {
  // A text that is not a day has no weekday; the loops below would never end.
  if (Number.isNaN(parseIsoDay(day))) return day;
  switch (strategy) {
    case 'none':
    case 'warn-only':
      return day;
    case 'same-day-next-week':
      return addDays(day, 7);
    case 'next-monday':
      return nextMondayAfter(day, holidays);
    case 'previous-business-day':
      return stepUntilBusinessDay(day, -1, holidays);
    default:
      return stepUntilBusinessDay(day, 1, holidays);
  }
}

/** Whole days from a to b: positive when b is later, negative when earlier. */
export function daysBetween(a: IsoDay, b: IsoDay): number {
  return daysFrom(a)(b);
}

/** daysBetween from `a` to each day it is given, with `a` read once for a whole list. */
export function daysFrom(a: IsoDay): (b: IsoDay) => number {
  const start = parseIsoDay(a);
  return (b) => Math.round((parseIsoDay(b) - start) / MS_PER_DAY);
}

/** Today's date on the machine's local clock (not the UTC date). */
export function todayIso(now: Date = new Date()): IsoDay {
  return `${formatYear(now.getFullYear())}-${pad(now.getMonth() + 1, 2)}-${pad(now.getDate(), 2)}`;
}

/** The date fields formatDay can show, named as in Intl.DateTimeFormat. */
export interface DayFields {
  weekday?: 'long' | 'short';
  day?: 'numeric' | '2-digit';
  month?: 'long' | 'short';
  year?: 'numeric';
}

const DEFAULT_FIELDS: DayFields = { day: '2-digit', month: 'short', year: 'numeric' };

// The tr-TR names, kept here rather than taken from the engine's locale data:
// ICU versions disagree (WebKitGTK's ICU 72 writes "15 Temmuz Çar" where newer
// ICU writes "15 Tem Çar"), and the texts must be the same everywhere.
const MONTHS_SHORT = ['Oca', 'Şub', 'Mar', 'Nis', 'May', 'Haz', 'Tem', 'Ağu', 'Eyl', 'Eki', 'Kas', 'Ara'];
const MONTHS_LONG = [
  'Ocak', 'Şubat', 'Mart', 'Nisan', 'Mayıs', 'Haziran',
  'Temmuz', 'Ağustos', 'Eylül', 'Ekim', 'Kasım', 'Aralık',
];
const WEEKDAYS_SHORT = ['Paz', 'Pzt', 'Sal', 'Çar', 'Per', 'Cum', 'Cmt'];
const WEEKDAYS_LONG = ['Pazar', 'Pazartesi', 'Salı', 'Çarşamba', 'Perşembe', 'Cuma', 'Cumartesi'];

/**
 * A day shown as its own calendar date in the tr-TR patterns: day of month,
 * month, year, weekday, in that order, each only when asked for. Without
 * fields: "15 Tem 2026". The tr-TR pattern for an abbreviated weekday with an
 * abbreviated month writes the month in full ("15 Temmuz Çar"). A text that
 * is not a day is shown unchanged.
 */
export function formatDay(day: IsoDay, fields: DayFields = DEFAULT_FIELDS): string {
  if (!ISO_DAY_PATTERN.test(day)) return day;
  const date = new Date(parseIsoDay(day));
  if (!Number.isFinite(date.getTime())) return day;
  const month = date.getUTCMonth();
  const weekday = date.getUTCDay();
  const monthInFull = fields.month === 'long' || (fields.month === 'short' && fields.weekday === 'short');
  const parts: string[] = [];
  if (fields.day) parts.push(fields.day === '2-digit' ? pad(date.getUTCDate(), 2) : String(date.getUTCDate()));
  if (fields.month) parts.push(monthInFull ? MONTHS_LONG[month] : MONTHS_SHORT[month]);
  if (fields.year) parts.push(String(date.getUTCFullYear()));
  if (fields.weekday) parts.push(fields.weekday === 'long' ? WEEKDAYS_LONG[weekday] : WEEKDAYS_SHORT[weekday]);
  return parts.join(' ');
}
