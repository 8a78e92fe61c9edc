// The holiday list and the two manual exchange rates, as kept on the settings
// page. Each edit takes a payload and gives a new one, or throws an Error whose
// message is the Turkish text the settings page shows; the payload handed in
// is never changed: each edit puts a new list or rate value in place of the
// old one and shares everything else with it.

import {
  ISO_DAY_PATTERN,
  makePrefixedId,
  type AppState,
  type ForeignCurrency,
  type Holiday,
  type HolidayInput,
  type HolidayKind,
  type Timestamp,
} from './types';
import { recordEntries } from './listEntries';

const MAX_HOLIDAY_NAME_LENGTH = 100;

/**
 * The holidays of the payload. Normalisation passes `holidays` unexamined: a
 * payload without a list has none, and an entry that is no object (a null in
 * a restored file) is no holiday.
 */
export function holidaysOf(state: AppState): Holiday[] {
  return Array.isArray(state.holidays) ? recordEntries(state.holidays) : [];
}

export interface ValidHoliday {
  date: string;
  name: string;
  kind: HolidayKind;
}

/** Checks a holiday input; `editingId` names the holiday being changed. */
export function validateHoliday(state: AppState, input: HolidayInput, editingId?: string): ValidHoliday {
  const name = input.name.trim();
  if (name === '') throw new Error('Tatil adı zorunludur.');
  if (name.length > MAX_HOLIDAY_NAME_LENGTH) throw new Error('Tatil adı 100 karakterden uzun olamaz.');
  if (!ISO_DAY_PATTERN.test(input.date)) throw new Error('Geçerli bir tatil tarihi seçin.');
  if (holidaysOf(state).some((h) => h.id !== editingId && h.date === input.date)) {
    throw new Error('Bu tarih zaten tatil listesinde.');
  }
  return { date: input.date, name, kind: input.kind };
}

/** Earliest first; Array.prototype.sort is stable, so equal dates keep their order. */
function sortByDate(holidays: Holiday[]): Holiday[] {
  return holidays.sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
}

/** A restored list may hold two holidays under one identifier: the form and the list's buttons name the first. */
function firstWithId(holidays: Holiday[], id: string | undefined): number {
  return holidays.findIndex((h) => h.id === id);
}

function requireHoliday(state: AppState, id: string | undefined): void {
  if (!holidaysOf(state).some((h) => h.id === id)) throw new Error('Tatil kaydı bulunamadı.');
}

export function addHoliday(state: AppState, input: HolidayInput): AppState {
  const checked = validateHoliday(state, input);
  const next = { ...state };
  next.holidays = sortByDate([...holidaysOf(next), { id: makePrefixedId('holiday'), ...checked }]);
  return next;
}

export function updateHoliday(state: AppState, input: HolidayInput): AppState {
  requireHoliday(state, input.id);
  const checked = validateHoliday(state, input, input.id);
  const next = { ...state };
  const holidays = holidaysOf(next);
  const index = firstWithId(holidays, input.id);
  next.holidays = sortByDate(holidays.map((h, i) => (i === index ? { ...h, ...checked } : h)));
  return next;
}

export function deleteHoliday(state: AppState, id: string): AppState {
  requireHoliday(state, id);
  const next = { ...state };
  const holidays = holidaysOf(next);
  const index = firstWithId(holidays, id);
  next.holidays = holidays.filter((_, i) => i !== index);
  return next;
}

/** Replaces the currency's whole rate value with exactly the rate and its time. */
export function setExchangeRate(
  state: AppState,
  currency: ForeignCurrency,
  minorRate: number,
  updatedAt: Timestamp,
): AppState {
  if (!Number.isSafeInteger(minorRate) || minorRate <= 0) throw new Error('Kur sıfırdan büyük olmalıdır.');
  if (updatedAt.trim() === '') throw new Error('Kur güncelleme zamanı zorunludur.');
  const next = { ...state };
  next.exchangeRates = { ...next.exchangeRates, [currency]: { minorRate, updatedAt } };
  return next;
}
