import { describe, expect, it } from 'vitest';
import type { ShiftStrategy } from '../state/types';
import { computeExpectedDate, normalizeMarketplaceKey } from './marketplaceKey';

describe('normalizeMarketplaceKey', () => {
  it.each([
    ['Trendyol', 'trendyol'],
    ['TRENDYOL', 'trendyol'],
    [' \tTrendyol \u00a0', 'trendyol'],
    ['Trendyol  \t Express', 'trendyol express'],
    ['\ufeffN11\u3000Pro\u2028', 'n11 pro'],
    ['HEPSİBURADA', 'hepsiburada'],
    ['HEPSIBURADA', 'hepsıburada'],
    ['Çiçek\u2003SEPETİ', 'çiçek sepeti'],
  ])('%j gives %j', (text, key) => {
    expect(normalizeMarketplaceKey(text)).toBe(key);
  });
});

describe('computeExpectedDate', () => {
  const holiday = new Set(['2026-07-15']);

  it.each<[ShiftStrategy, string]>([
    ['none', '2026-07-15'],
    ['warn-only', '2026-07-15'],
    ['next-business-day', '2026-07-16'],
    ['previous-business-day', '2026-07-14'],
    ['next-monday', '2026-07-20'],
    ['same-day-next-week', '2026-07-22'],
  ])('moves a Wednesday holiday payout by %s to %s', (strategy, expected) => {
    expect(computeExpectedDate('2026-07-06', 7, 3, strategy, holiday)).toBe(expected);
  });

  it.each<[string, number, number, ShiftStrategy, string[], string]>([
    // Tuesday payouts after 7 days, the rule a new marketplace gets.
    ['2026-07-01', 7, 2, 'next-business-day', ['2026-07-15'], '2026-07-14'],
    ['2026-07-07', 7, 2, 'next-business-day', ['2026-07-15'], '2026-07-14'],
    ['2026-07-08', 7, 2, 'next-business-day', ['2026-07-15'], '2026-07-21'], // the holiday ends the wait, not the payout
    ['2026-07-06', 7, 4, 'same-day-next-week', ['2026-07-15'], '2026-07-23'],
    ['2026-07-01', 14, 3, 'next-business-day', ['2026-07-15'], '2026-07-16'],
    ['2026-12-24', 7, 5, 'next-business-day', ['2027-01-01'], '2027-01-04'],
    ['2026-12-24', 7, 5, 'previous-business-day', ['2027-01-01'], '2026-12-31'],
    ['2026-07-06', 0, 0, 'next-monday', [], '2026-07-13'],
    ['2026-07-10', 0, 1, 'next-monday', [], '2026-07-20'], // a Monday payout still goes to the next Monday
    ['2026-07-07', 0, 2, 'next-business-day', [], '2026-07-07'],
    ['2026-12-31', 1, 5, 'none', [], '2027-01-01'],
  ])('base %s, %i days, weekday %i, %s, holidays %j: %s', (base, waiting, weekday, strategy, holidays, expected) => {
    expect(computeExpectedDate(base, waiting, weekday, strategy, new Set(holidays))).toBe(expected);
  });
});
