import { afterEach, describe, expect, it } from 'vitest';
import { addDays, daysBetween, formatDay, shiftDate, todayIso, type DayFields } from './days';
import { ISO_DAY_PATTERN } from './types';

const originalTz = process.env.TZ;
afterEach(() => {
  process.env.TZ = originalTz;
});

describe('day check', () => {
  it.each([
    ['2026-07-15', true],
    ['2026-13-45', true],
    ['2026-7-15', false],
    [' 2026-07-15', false],
    ['2026-07-15 ', false],
    ['2026-07-15\n', false],
    ['2026-07-1a', false],
    ['２０２６-07-15', false],
  ])('%j → %s', (text, ok) => {
    expect(ISO_DAY_PATTERN.test(text)).toBe(ok);
  });
});

describe('shiftDate', () => {
  const july15 = new Set(['2026-07-15']);
  const strategies = ['none', 'warn-only', 'same-day-next-week', 'next-monday', 'previous-business-day', 'next-business-day'];
  it.each([
    ['2026-07-18', ['2026-07-18', '2026-07-18', '2026-07-25', '2026-07-20', '2026-07-17', '2026-07-20']],
    ['2026-07-15', ['2026-07-15', '2026-07-15', '2026-07-22', '2026-07-20', '2026-07-14', '2026-07-16']],
    ['2026-07-20', ['2026-07-20', '2026-07-20', '2026-07-27', '2026-07-27', '2026-07-20', '2026-07-20']],
    ['2026-07-08', ['2026-07-08', '2026-07-08', '2026-07-15', '2026-07-13', '2026-07-08', '2026-07-08']],
  ])('%s with 2026-07-15 a holiday', (day, expected) => {
    expect(strategies.map((s) => shiftDate(day, s, july15))).toEqual(expected);
  });

  it('skips a Monday holiday and treats unknown strategies as next-business-day', () => {
    const monday = new Set(['2026-07-20']);
    expect(shiftDate('2026-07-18', 'next-monday', monday)).toBe('2026-07-27');
    expect(shiftDate('2026-07-18', 'next-business-day', monday)).toBe('2026-07-21');
    expect(shiftDate('2026-07-18', 'someday', monday)).toBe('2026-07-21');
    expect(shiftDate('2026-07-18', 'next-business-day')).toBe('2026-07-20');
  });

  it('hands back a text that is not a day instead of looping', () => {
    expect(shiftDate('yarın', 'next-monday')).toBe('yarın');
    expect(shiftDate('', 'next-business-day')).toBe('');
  });
});

describe('day arithmetic', () => {
  it.each([
    ['2026-06-20', 20, '2026-07-10'],
    ['2026-12-31', 1, '2027-01-01'],
    ['2026-03-01', -1, '2026-02-28'],
    ['2026-02-30', 0, '2026-03-02'],
    ['2026-13-01', 0, '2027-01-01'],
    ['2026-01-00', 0, '2025-12-31'],
    ['0050-03-01', -1, '0050-02-28'],
    ['0000-01-01', -1, '-0001-12-31'],
    ['9999-12-31', 1, '10000-01-01'],
    ['kötü', 3, 'kötü'],
  ])('addDays(%s, %i) = %s', (day, n, expected) => {
    expect(addDays(day, n)).toBe(expected);
  });

  it.each([
    ['2026-07-12', '2026-07-15', 3],
    ['2026-07-15', '2026-07-12', -3],
    ['2026-02-28', '2026-03-01', 1],
    ['2026-03-28', '2026-03-30', 2],
    ['2026-10-24', '2026-10-26', 2],
  ])('daysBetween(%s, %s) = %i in every zone', (a, b, expected) => {
    for (const tz of ['America/New_York', 'Europe/London', 'Europe/Istanbul']) {
      process.env.TZ = tz;
      expect(daysBetween(a, b)).toBe(expected);
    }
  });
});

describe('todayIso', () => {
  it('gives the local date, not the UTC date', () => {
    process.env.TZ = 'Europe/Istanbul';
    expect(todayIso(new Date('2026-07-14T21:30:00Z'))).toBe('2026-07-15');
    process.env.TZ = 'America/Los_Angeles';
    expect(todayIso(new Date('2026-07-15T05:00:00Z'))).toBe('2026-07-14');
    expect(todayIso(new Date('0042-03-05T12:00:00Z'))).toBe('0042-03-05');
  });
});

describe('formatDay', () => {
  const cases: [DayFields | undefined, string, string][] = [
    [undefined, '15 Tem 2026', '05 Tem 2026'],
    [{ weekday: 'long', day: 'numeric', month: 'long' }, '15 Temmuz Çarşamba', '5 Temmuz Pazar'],
    [{ day: 'numeric', month: 'short' }, '15 Tem', '5 Tem'],
    [{ weekday: 'short', day: '2-digit', month: 'short' }, '15 Temmuz Çar', '05 Temmuz Paz'],
    [{ day: '2-digit', month: 'short' }, '15 Tem', '05 Tem'],
    [{ month: 'long', year: 'numeric' }, 'Temmuz 2026', 'Temmuz 2026'],
    [{ day: '2-digit', month: 'long' }, '15 Temmuz', '05 Temmuz'],
  ];
  it.each(['America/Los_Angeles', 'Pacific/Kiritimati', 'UTC'])('gives the same texts in %s', (tz) => {
    process.env.TZ = tz;
    for (const [fields, wednesday, sunday] of cases) {
      expect(formatDay('2026-07-15', fields)).toBe(wednesday);
      expect(formatDay('2026-07-05', fields)).toBe(sunday);
    }
  });

  it('names every month and weekday', () => {
    const months = Array.from({ length: 12 }, (_, i) => formatDay(`2026-${String(i + 1).padStart(2, '0')}-01`, { month: 'short' }));
    expect(months.join(' ')).toBe('Oca Şub Mar Nis May Haz Tem Ağu Eyl Eki Kas Ara');
    const weekdays = Array.from({ length: 7 }, (_, i) => formatDay(addDays('2026-07-05', i), { weekday: 'long' }));
    expect(weekdays.join(' ')).toBe('Pazar Pazartesi Salı Çarşamba Perşembe Cuma Cumartesi');
  });

  it.each([
    ['2026-02-30', '02 Mar 2026'],
    ['0000-01-01', '01 Oca 0'],
    ['9999-99-99', '07 Haz 10007'],
    ['2026-7-5', '2026-7-5'],
    ['', ''],
  ])('never throws: %j → %j', (day, expected) => {
    expect(formatDay(day)).toBe(expected);
  });
});
