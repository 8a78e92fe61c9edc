import { describe, expect, it } from 'vitest';
import { createDefaultState } from './defaultState';
import { addHoliday, deleteHoliday, setExchangeRate, updateHoliday } from './settingsEdits';
import type { AppState, HolidayInput } from './types';

const dates = (state: AppState) => state.holidays.map((h) => h.date);
const input = (date: string, name: string, id?: string): HolidayInput => ({ date, name, kind: 'custom', id });

describe('holiday edits refuse with their messages', () => {
  it.each<[string, (s: AppState) => AppState, string]>([
    ['a blank name', (s) => addHoliday(s, input('2026-01-01', '   ')), 'Tatil adı zorunludur.'],
    ['an empty name and date', (s) => addHoliday(s, input('', '')), 'Tatil adı zorunludur.'],
    ['a 101-letter name', (s) => addHoliday(s, input('2026-01-01', 'ş'.repeat(101))), 'Tatil adı 100 karakterden uzun olamaz.'],
    ['a date with a blank', (s) => addHoliday(s, input('2026-01-01 ', 'Yılbaşı')), 'Geçerli bir tatil tarihi seçin.'],
    ['a day already listed', (s) => addHoliday(s, input('2026-08-30', 'Tekrar')), 'Bu tarih zaten tatil listesinde.'],
    ['a change onto another holiday', (s) => updateHoliday(s, input('2026-08-30', 'X', 'holiday-july15')), 'Bu tarih zaten tatil listesinde.'],
    ['a change of a missing holiday', (s) => updateHoliday(s, input('', '', 'holiday-gone')), 'Tatil kaydı bulunamadı.'],
    ['a change without id', (s) => updateHoliday(s, input('2026-01-01', 'X')), 'Tatil kaydı bulunamadı.'],
    ['a delete of a missing holiday', (s) => deleteHoliday(s, 'holiday-gone'), 'Tatil kaydı bulunamadı.'],
  ])('%s', (_, edit, message) => {
    const state = createDefaultState();
    expect(() => edit(state)).toThrowError(new Error(message));
    expect(state).toEqual(createDefaultState());
  });
});

describe('holiday edits', () => {
  it('adds trimmed, sorted, with a holiday identifier, and accepts 100 letters', () => {
    const state = createDefaultState();
    const next = addHoliday(state, input('2026-01-01', `  ${'İ'.repeat(100)} `));
    expect(dates(next)).toEqual(['2026-01-01', '2026-07-15', '2026-08-30', '2026-10-29']);
    expect(next.holidays[0]).toMatchObject({ name: 'İ'.repeat(100), kind: 'custom' });
    expect(next.holidays[0].id).toMatch(/^holiday-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(state.holidays).toHaveLength(3);
  });

  it('changes in place, keeps its own date allowed, re-sorts, and deletes keeping order', () => {
    const state = createDefaultState();
    (state.holidays[1] as unknown as Record<string, unknown>).extra = 'kalır';
    const kept = updateHoliday(state, input('2026-08-30', 'Zafer', 'holiday-aug30'));
    expect(kept.holidays[1]).toEqual({ id: 'holiday-aug30', date: '2026-08-30', name: 'Zafer', kind: 'custom', extra: 'kalır' });
    const moved = updateHoliday(state, input('2026-12-31', 'Yıl sonu', 'holiday-july15'));
    expect(moved.holidays.map((h) => h.id)).toEqual(['holiday-aug30', 'holiday-oct29', 'holiday-july15']);
    expect(dates(deleteHoliday(state, 'holiday-aug30'))).toEqual(['2026-07-15', '2026-10-29']);
  });
});

describe('setExchangeRate', () => {
  it.each<[unknown, string, string]>([
    [0, 'now', 'Kur sıfırdan büyük olmalıdır.'],
    [-4145, 'now', 'Kur sıfırdan büyük olmalıdır.'],
    [4145.5, 'now', 'Kur sıfırdan büyük olmalıdır.'],
    ['4145', 'now', 'Kur sıfırdan büyük olmalıdır.'],
    [Number.NaN, 'now', 'Kur sıfırdan büyük olmalıdır.'],
    [2 ** 53, 'now', 'Kur sıfırdan büyük olmalıdır.'],
    [4200, '  ', 'Kur güncelleme zamanı zorunludur.'],
  ])('refuses %j with %j', (rate, time, message) => {
    expect(() => setExchangeRate(createDefaultState(), 'USD', rate as number, time)).toThrowError(new Error(message));
  });

  it('replaces only that currency, with exactly the rate and the time as given', () => {
    const state = createDefaultState();
    (state.exchangeRates.USD as unknown as Record<string, unknown>).source = 'eski';
    const next = setExchangeRate(state, 'USD', 4210, ' 2026-07-13T08:00:00.000Z');
    expect(next.exchangeRates.USD).toEqual({ minorRate: 4210, updatedAt: ' 2026-07-13T08:00:00.000Z' });
    expect(next.exchangeRates.EUR).toEqual(createDefaultState().exchangeRates.EUR);
    expect(state.exchangeRates.USD.minorRate).toBe(4145);
  });

  // A restored list may hold two holidays under one identifier: the row
  // pressed names the first, and the other one stays as it is.
  it.each<[string, (s: AppState) => AppState, string[]]>([
    ['a change', (s) => updateHoliday(s, input('2026-12-31', 'Yıl sonu', 'holiday-aug30')), ['2026-07-15', '2026-10-29', '2026-11-01', '2026-12-31']],
    ['a deletion', (s) => deleteHoliday(s, 'holiday-aug30'), ['2026-07-15', '2026-10-29', '2026-11-01']],
  ])('%s touches only the first of two holidays sharing an identifier', (_, edit, expected) => {
    const state = createDefaultState();
    state.holidays.push({ ...state.holidays[1], date: '2026-11-01' });
    expect(dates(edit(state))).toEqual(expected);
  });
});
