import { describe, expect, it } from 'vitest';
import { createDefaultState } from '../../state/defaultState';
import type { AppState } from '../../state/types';
import { dueDayPreview, formatMinorPlain, parseOptionalRate, prefilledRate } from './formText';

describe('formatMinorPlain', () => {
  it.each([
    [123456, '1234.56'],
    [4145, '41.45'],
    [100, '1.00'],
    [7, '0.07'],
    [5, '0.05'],
    [0, '0.00'],
    [-4145, '-41.45'],
    [-7, '-0.07'],
    [9007199254740991, '90071992547409.91'],
  ])('%d gives %s', (minor, text) => {
    expect(formatMinorPlain(minor)).toBe(text);
  });
});

describe('parseOptionalRate', () => {
  it.each([
    ['', undefined],
    ['   ', undefined],
    ['0', undefined],
    ['0,00', undefined],
    ['-41,45', undefined],
    ['kur', undefined],
    ['41,45,1', undefined],
    ['Infinity', undefined],
    ['41,45', 4145],
    ['41.45', 4145],
    [' 41,45 ', 4145],
    ['1.041,5', 104150],
    ['1 041,50', 104150],
    ['41,455', 4146],
    ['1,005', 100],
    ['4.145e1', 4145],
  ])('%j gives %s', (text, rate) => {
    expect(parseOptionalRate(text)).toBe(rate);
  });
});

describe('the due-day preview of a debt', () => {
  it.each([
    ['2026-06-28', '30', '28 Tem 2026'],
    ['2026-06-28', ' 30 ', '28 Tem 2026'],
    ['2026-06-28', '0', '28 Haz 2026'],
    ['2026-12-20', '15', '04 Oca 2027'],
    ['2026-06-28', '', '—'],
    ['2026-06-28', '  ', '—'],
    ['2026-06-28', '2.5', '—'],
    ['2026-06-28', '-1', '—'],
    ['', '30', '—'],
    ['28.06.2026', '30', '—'],
  ])('debt day %j with term %j shows %s', (day, term, shown) => {
    expect(dueDayPreview(day, term)).toBe(shown);
  });
});

describe('the entry-rate prefill', () => {
  const state = createDefaultState(); // USD 41,45 and EUR 48,20

  it('fills a blank field with the manual rate of the chosen currency and keeps a typed one', () => {
    const afterUsd = prefilledRate('', 'USD', state);
    expect(afterUsd).toBe('41.45');
    expect(prefilledRate(afterUsd, 'EUR', state)).toBe('41.45');
    expect(prefilledRate('  ', 'EUR', state)).toBe('48.20');
    expect(prefilledRate('', 'TRY', state)).toBe('');
  });

  it('leaves the field blank for a payload without rates', () => {
    expect(prefilledRate('', 'USD', { ...state, exchangeRates: undefined } as unknown as AppState)).toBe('');
  });
});
