import { describe, expect, it } from 'vitest';
import { paymentStatus, remainingMinor, type PaymentStatus } from './status';

const TODAY = '2026-07-12';

describe('remainingMinor', () => {
  it.each<[number, number[], number]>([
    [100000, [], 100000],
    [100000, [30000, 50000], 20000],
    [100000, [30000, 80000], 0],
    [0, [], 0],
  ])('%d less %j is %d', (total, paid, remaining) => {
    expect(remainingMinor(total, paid)).toBe(remaining);
  });
});

describe('paymentStatus', () => {
  it.each<[string, number, number, string, number, PaymentStatus]>([
    ['minimum reached, due tomorrow', 100000, 20000, '2026-07-13', 20000, 'minimum-paid'],
    ['minimum reached, due yesterday', 100000, 20000, '2026-07-11', 20000, 'overdue'],
    ['paid in full, due last month', 100000, 100000, '2026-06-12', 20000, 'completed'],
    ['nothing paid, due today', 100000, 0, TODAY, 20000, 'unpaid'],
    ['something paid, due today', 100000, 5000, TODAY, 20000, 'partial'],
    ['no minimum, something paid', 100000, 20000, '2026-07-20', 0, 'partial'],
    ['a debt paid in full after its day', 50000, 50000, '2026-01-01', 0, 'completed'],
    ['a total of 0', 0, 0, '2026-01-01', 0, 'completed'],
    ['a negative total', -500, 0, '2026-01-01', 0, 'completed'],
    ['nothing paid, due yesterday', 100000, 0, '2026-07-11', 0, 'overdue'],
  ])('%s', (_, total, paid, due, minimum, status) => {
    expect(paymentStatus(total, paid, due, TODAY, minimum)).toBe(status);
  });

  it('takes no minimum when none is given', () => {
    expect(paymentStatus(100000, 20000, '2026-07-20', TODAY)).toBe('partial');
  });
});
