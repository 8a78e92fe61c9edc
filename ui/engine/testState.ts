// A small hand-made state for the engine's tests: one record of each kind,
// deep-frozen so that any operation that writes to its input fails loudly.

import type { AppState } from '../state/types';
import { createStatement } from './createRecords';

export function deepFreeze<T>(value: T): T {
  if (value && typeof value === 'object') {
    for (const member of Object.values(value)) deepFreeze(member);
    Object.freeze(value);
  }
  return value;
}

export function testState(): AppState {
  return deepFreeze({
    schemaVersion: 5,
    cards: [
      {
        id: 'card-a',
        bank: 'Akbank',
        name: 'Axess',
        last4: '7750',
        limitMinor: 9_500_000,
        statementDay: 9,
        dueDay: 19,
        shiftStrategy: 'next-business-day',
        active: true,
        color: 'brick',
        origin: 'user',
      },
    ],
    statements: [
      {
        id: 'stmt-a',
        cardId: 'card-a',
        statementDate: '2026-07-09',
        dueDate: '2026-07-20',
        statementMinor: 100_000,
        currentMinor: 120_000,
        minimumMinor: 20_000,
        payments: [{ id: 'pay-a', date: '2026-07-10', amountMinor: 30_000 }],
        source: 'manual',
        origin: 'user',
      },
    ],
    dealers: [{ id: 'dealer-a', name: 'ABC Tedarik', active: true, origin: 'user' }],
    dealerDebts: [
      {
        id: 'debt-a',
        dealerId: 'dealer-a',
        amountMinor: 100_000,
        currency: 'USD',
        debtDate: '2026-06-01',
        termDays: 30,
        dueDate: '2026-07-01',
        entryRateMinor: 3000,
        description: 'Navlun',
        payments: [{ id: 'pay-b', date: '2026-06-10', amountMinor: 40_000 }],
        source: 'manual',
        origin: 'user',
      },
    ],
    marketplaces: [
      {
        id: 'market-a',
        name: 'Trendyol',
        active: true,
        paymentWeekday: 2,
        waitingDays: 7,
        shiftStrategy: 'next-business-day',
        origin: 'user',
      },
    ],
    receivables: [
      {
        id: 'recv-a',
        marketplaceId: 'market-a',
        expectedDate: '2026-07-15',
        amountMinor: 100_000,
        currency: 'TRY',
        collectedMinor: 50_000,
        collections: [{ id: 'col-a', date: '2026-07-14', amountMinor: 50_000 }],
        source: 'manual',
        description: '28. hafta hakedişi',
        origin: 'user',
      },
    ],
    holidays: [],
    exchangeRates: {
      USD: { minorRate: 4145, updatedAt: '2026-07-12T06:30:00.000Z' },
      EUR: { minorRate: 4820, updatedAt: '2026-07-12T06:30:00.000Z' },
    },
    importedOrders: [],
    importBatches: [],
    marketplaceAliases: [],
    preferences: { onboardingVersion: 1, onboardingCompleted: true },
  });
}

/** `state` with a second, later statement of card-a (cut on 9 August, 5 kuruş each). */
export function withAugustStatement(state: AppState): AppState {
  return createStatement(state, {
    cardId: 'card-a',
    statementDate: '2026-08-09',
    dueDate: '2026-08-19',
    statementMinor: 5,
    currentMinor: 5,
    minimumMinor: 5,
  });
}

/** Runs an operation expected to refuse, and gives its message. */
export function refusal(operation: () => unknown): string {
  try {
    operation();
  } catch (error) {
    return (error as Error).message;
  }
  throw new Error('the operation was accepted');
}

/** One check of an operation: the message it gives and how to break the input so that it fails. */
export type Fault<I> = [message: string, breakInput: (input: I) => void];

/**
 * For each check, an input that fails it and every later check at once, so
 * that the expected message is the only one a correct order can report.
 * Later faults are applied first, so where two break the same field the
 * earlier one wins.
 */
export function faultCases<I>(valid: I, faults: Fault<I>[]): [string, I][] {
  return faults.map(([message], index) => {
    const input = structuredClone(valid);
    for (let later = faults.length - 1; later >= index; later--) faults[later][1](input);
    return [message, input];
  });
}
