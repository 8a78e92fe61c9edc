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
    // A letter with a combining mark, a flag and a joined emoji are each one character.
    ['I\u0307zmir Ticaret', 'I\u0307T'],
    ['🇹🇷 Tedarik', '🇹🇷T'],
    ['👨‍👩‍👧 Aile Market', '👨‍👩‍👧A'],
    [undefined, ''],
    [42, ''],
  ])('%j gives %j', (name, initials) => {
    expect(initialsOf(name)).toBe(initials);
  });

  it.each([
    ['𝐓rendyol', '𝐓'],
    ['🇹🇷 Pazar', '🇹🇷'],
    ['I\u0307kinci El', 'I\u0307'],
    ['', ''],
    [undefined, ''],
  ])('the first character of %j is %j, whole', (name, first) => {
    expect(firstCharacter(name)).toBe(first);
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
