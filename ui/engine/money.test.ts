import { describe, expect, it } from 'vitest';
import type { Currency } from '../state/types';
import { WEEKDAY_NAMES, averageMinor, formatMoney, fxDifference, parseMoneyInput, toTryMinor } from './money';

const RATES = { USD: 4145, EUR: 4820 };

describe('formatMoney', () => {
  it.each<[number, Currency, string]>([
    [123450, 'TRY', '₺1.234,50'],
    [5, 'USD', '$0,05'],
    [100000000, 'EUR', '€1.000.000,00'],
    [0, 'TRY', '₺0,00'],
    [-123450, 'TRY', '-₺1.234,50'],
    [-5, 'EUR', '-€0,05'],
    // Near 2^53 a division by 100 in doubles would lose the last cent.
    [9007199254740991, 'TRY', '₺90.071.992.547.409,91'],
    [-9007199254740991, 'USD', '-$90.071.992.547.409,91'],
    // Sums of such amounts pass 2^53; a whole sum is still shown to the cent.
    [2 * 9007199254740991, 'TRY', '₺180.143.985.094.819,82'],
    [-(2 ** 60), 'EUR', '-€11.529.215.046.068.469,76'],
  ])('%d %s is %s', (amount, currency, text) => {
    expect(formatMoney(amount, currency)).toBe(text);
  });

  it('matches the locale currency format for everyday amounts', () => {
    for (const currency of ['TRY', 'USD', 'EUR'] as const) {
      const locale = new Intl.NumberFormat('tr-TR', { style: 'currency', currency, minimumFractionDigits: 2 });
      for (const amount of [1, 99, 100, 1001, 99999, 123456789, -7, -100000]) {
        expect(formatMoney(amount, currency)).toBe(locale.format(amount / 100));
      }
    }
  });
});

const MAX = Number.MAX_SAFE_INTEGER;

describe('averageMinor', () => {
  it.each([
    [[], 0],
    [[1, 2], 2],
    [[-3, 0], -1],
    [[-2, -1], -1],
    // The running total passes 2^53 and comes back: the mean is still exact.
    [[MAX, 1, -MAX], 0],
    [[MAX, MAX, 1], 6004799503160661],
    [[MAX, MAX - 1], MAX],
  ])('the mean of %j is %d', (amounts, mean) => {
    expect(averageMinor(amounts)).toBe(mean);
  });
});

describe('conversion to TRY', () => {
  it.each<[number, Currency, number]>([
    [50, 'USD', 2073], // 2072.5 rounds up
    [-50, 'USD', -2072], // halves go toward positive infinity
    [12345, 'USD', 511700],
    [100, 'EUR', 4820],
    [987654321, 'TRY', 987654321],
    // The product passes 2^53: 373348409109014.45 exactly, where doubles give …015.
    [9007199254741, 'USD', 373348409109014],
  ])('%d %s is %d TRY minor units', (amount, currency, tryMinor) => {
    expect(toTryMinor(amount, currency, RATES)).toBe(tryMinor);
  });

  it.each<[string, number | undefined, number]>([
    ['the entry rate', 3000, 1145000],
    ['the current rate when the entry rate is missing', undefined, 0],
    ['the current rate when the entry rate is 0', 0, 0],
    ['the current rate when the entry rate is negative', -3000, 0],
  ])('values a debt at %s', (_, entryRate, difference) => {
    const result = fxDifference(100000, entryRate, 4145);
    expect(result.currentTryMinor).toBe(4145000);
    expect(result.differenceMinor).toBe(difference);
    expect(result.entryTryMinor).toBe(4145000 - difference);
  });

  it('gives a gain as a negative difference', () => {
    expect(fxDifference(100000, 4500, 4145)).toEqual({
      entryTryMinor: 4500000,
      currentTryMinor: 4145000,
      differenceMinor: -355000,
    });
  });
});

describe('parseMoneyInput', () => {
  it.each<[string, number]>([
    ['1.234,56', 123456],
    ['1 234,56', 123456],
    ['12.5', 1250],
    ['1.234', 123],
    ['1,234.56', 123],
    ['1.000.000', NaN],
    ['1.000.000,00', 100000000],
    ['12,', 1200],
    [',5', 50],
    ['2,5,1', NaN],
    ['', 0],
    ['   ', 0],
    ['1,005', 100],
    ['0,005', 1],
    ['-5', -500],
    ['+7', 700],
    [' \t1\u00a0234\u202f567\u2009,8\ufeff\n', 123456780],
    ['.', NaN],
    ['1e3', NaN],
    ['0x10', NaN],
    ['Infinity', NaN],
    ['12 TL', NaN],
  ])('%j gives %d', (text, minor) => {
    expect(parseMoneyInput(text)).toBe(minor);
  });

  it('never gives a negative zero', () => {
    expect(Object.is(parseMoneyInput('-0,001'), 0)).toBe(true);
  });
});

it('names the weekdays from Sunday', () => {
  expect(WEEKDAY_NAMES).toEqual(['Pazar', 'Pazartesi', 'Salı', 'Çarşamba', 'Perşembe', 'Cuma', 'Cumartesi']);
});
