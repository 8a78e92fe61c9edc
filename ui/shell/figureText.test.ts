import { describe, expect, it } from 'vitest';
import { dayText, moneyText } from './figureText';

describe('figures that cannot be computed show a dash', () => {
  it.each<[string, string, string]>([
    ['an amount', moneyText(114_500, 'TRY'), '₺1.145,00'],
    ['an amount that is not a number', moneyText(Number.NaN, 'TRY'), '—'],
    ['an amount in an unknown currency', moneyText(100, 'XYZ' as never), '—'],
    ['an amount without a currency', moneyText(100, undefined as never), '—'],
    ['a day', dayText('2026-07-05'), '05 Tem 2026'],
    ['a day by its month', dayText('2026-07-05', { month: 'long', year: 'numeric' }), 'Temmuz 2026'],
    ['a text that is not a day', dayText('2026-7-5'), '—'],
    ['no day at all', dayText(undefined as never), '—'],
  ])('%s', (_, text, expected) => {
    expect(text).toBe(expected);
  });
});
