import { describe, expect, it } from 'vitest';
import { firstCharacter, initialsOf, plainRate } from './figures';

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

describe('plainRate', () => {
  it.each([
    [4145, '41.45'],
    [3000, '30.00'],
    [Number.NaN, '—'],
  ])('writes %d as %j', (rate, text) => {
    expect(plainRate(rate)).toBe(text);
  });
});
