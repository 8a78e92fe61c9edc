import { describe, expect, it } from 'vitest';
import { firstCharacter, initialsOf, moneyText, plainRate, relativeDayText } from './figures';

describe('initials and first characters', () => {
  it.each([
    ['ABC Tedarik', 'AT'],
    ['Paket', 'P'],
    ['Nova Lojistik Anonim', 'NL'],
    ['abc  tedarik', 'at'],
    [' İzmir', 'İ'],
    ['', ''],
    // A letter outside the basic plane is two UTF-16 units; it must stay whole.
    ['𝐀lfa 𝐁eta', '𝐀𝐁'],
    ['😀 Market', '😀M'],
  ])('%j gives %j', (name, initials) => {
    expect(initialsOf(name)).toBe(initials);
  });

  it('takes a whole character from the front of a name', () => {
    expect(firstCharacter('𝐓rendyol')).toBe('𝐓');
    expect(firstCharacter('')).toBe('');
  });
});

describe('figures that cannot be computed show a dash', () => {
  it.each([
    ['money', moneyText(Number.NaN, 'TRY')],
    ['relative day of a text that is not a day', relativeDayText('2026-7-1', '2026-07-12')],
    ['rate', plainRate(Number.NaN)],
  ])('%s', (_, text) => {
    expect(text).toBe('—');
  });

  it('keeps the figures that can be computed', () => {
    expect(moneyText(114_500, 'TRY')).toBe('₺1.145,00');
    expect(relativeDayText('2026-07-10', '2026-07-12')).toBe('2 gün gecikti');
    expect(plainRate(4145)).toBe('41.45');
    expect(plainRate(3000)).toBe('30.00');
  });
});
