// The default state: a complete example business, so that the dashboard, the
// pages and the guided tour have something to show on the first start. Its
// fixed identifiers also tell normalisation which records of an old payload
// were examples. Each call builds fresh objects: callers may change them.

import type {
  AppState,
  CardStatement,
  CreditCard,
  Dealer,
  DealerDebt,
  Holiday,
  Marketplace,
  Receivable,
} from './types';

const RATES_UPDATED_AT = '2026-07-12T09:30:00+03:00';

function card(id: string, bank: string, name: string, last4: string, limitMinor: number,
  statementDay: number, dueDay: number, color: CreditCard['color']): CreditCard {
  return {
    id, bank, name, last4, limitMinor, statementDay, dueDay,
    shiftStrategy: 'next-business-day', active: true, color, origin: 'demo',
  };
}

function statement(id: string, cardId: string, statementDate: string, dueDate: string,
  statementMinor: number, currentMinor: number, minimumMinor: number,
  payments: CardStatement['payments'] = []): CardStatement {
  return {
    id, cardId, statementDate, dueDate, statementMinor, currentMinor, minimumMinor,
    payments, source: 'manual', origin: 'demo',
  };
}

function demoCards(): CreditCard[] {
  return [
    card('card-world', 'Yapı Kredi', 'World Business', '4821', 18_000_000, 28, 8, 'navy'),
    card('card-bonus', 'Garanti BBVA', 'Bonus', '1036', 12_000_000, 4, 14, 'emerald'),
    card('card-axess', 'Akbank', 'Axess', '7750', 9_500_000, 9, 19, 'brick'),
  ];
}

function demoStatements(): CardStatement[] {
  return [
    statement('stmt-world', 'card-world', '2026-06-28', '2026-07-13', 4_250_000, 4_894_000, 850_000),
    statement('stmt-bonus', 'card-bonus', '2026-07-04', '2026-07-14', 3_128_000, 3_412_000, 625_600, [
      { id: 'pay-bonus', date: '2026-07-10', amountMinor: 1_000_000, note: 'Kısmi ödeme' },
    ]),
    statement('stmt-axess', 'card-axess', '2026-07-09', '2026-07-20', 1_875_000, 2_045_000, 375_000),
  ];
}

function demoDealers(): Dealer[] {
  return [
    {
      id: 'dealer-abc', name: 'ABC Tedarik', contact: 'Murat Kaya • 0532 418 27 90',
      active: true, note: 'Ana ürün tedarikçisi', origin: 'demo',
    },
    { id: 'dealer-nova', name: 'Nova Lojistik', contact: 'muhasebe@novalojistik.com.tr', active: true, origin: 'demo' },
    { id: 'dealer-paket', name: 'Paket Atölyesi', active: true, origin: 'demo' },
  ];
}

function demoDealerDebts(): DealerDebt[] {
  return [
    {
      id: 'debt-abc', dealerId: 'dealer-abc', amountMinor: 1_800_000, currency: 'TRY',
      debtDate: '2026-06-20', termDays: 20, dueDate: '2026-07-10',
      description: 'Haziran ürün tedariği', documentNo: 'ABC-0626-44',
      payments: [], source: 'manual', origin: 'demo',
    },
    {
      id: 'debt-nova', dealerId: 'dealer-nova', amountMinor: 875_000, currency: 'TRY',
      debtDate: '2026-07-01', termDays: 15, dueDate: '2026-07-16',
      description: 'Haziran lojistik faturası',
      payments: [{ id: 'pay-nova', date: '2026-07-08', amountMinor: 200_000 }],
      source: 'manual', origin: 'demo',
    },
    {
      id: 'debt-usd', dealerId: 'dealer-nova', amountMinor: 10_000, currency: 'USD',
      debtDate: '2026-06-14', termDays: 30, dueDate: '2026-07-14', entryRateMinor: 3_000,
      description: 'İthal navlun ödemesi', documentNo: 'NOVA-USD-07',
      payments: [], source: 'manual', origin: 'demo',
    },
    {
      id: 'debt-paket', dealerId: 'dealer-paket', amountMinor: 124_000, currency: 'EUR',
      debtDate: '2026-07-05', termDays: 19, dueDate: '2026-07-24', entryRateMinor: 4_500,
      description: 'Özel ambalaj siparişi',
      payments: [], source: 'manual', origin: 'demo',
    },
  ];
}

function demoMarketplaces(): Marketplace[] {
  return [
    {
      id: 'market-trendyol', name: 'Trendyol', active: true, paymentWeekday: 2, waitingDays: 7,
      shiftStrategy: 'next-business-day', note: 'Haftalık ödeme', origin: 'demo',
    },
    {
      id: 'market-n11', name: 'N11', active: true, paymentWeekday: 4, waitingDays: 7,
      shiftStrategy: 'same-day-next-week', origin: 'demo',
    },
    {
      id: 'market-hepsi', name: 'Hepsiburada', active: true, paymentWeekday: 3, waitingDays: 14,
      shiftStrategy: 'next-business-day', origin: 'demo',
    },
  ];
}

function receivable(id: string, marketplaceId: string, expectedDate: string, amountMinor: number,
  description: string): Receivable {
  return {
    id, marketplaceId, expectedDate, amountMinor, currency: 'TRY', collectedMinor: 0,
    collections: [], source: 'manual', description, origin: 'demo',
  };
}

function demoReceivables(): Receivable[] {
  return [
    receivable('recv-n11', 'market-n11', '2026-07-12', 2_468_000, '27. hafta hakedişi'),
    receivable('recv-trendyol', 'market-trendyol', '2026-07-15', 3_842_000, '28. hafta hakedişi'),
    receivable('recv-hepsi', 'market-hepsi', '2026-07-22', 1_794_000, 'Haziran sonu hakedişi'),
  ];
}

function demoHolidays(): Holiday[] {
  return [
    { id: 'holiday-july15', date: '2026-07-15', name: 'Demokrasi ve Millî Birlik Günü', kind: 'official' },
    { id: 'holiday-aug30', date: '2026-08-30', name: 'Zafer Bayramı', kind: 'official' },
    { id: 'holiday-oct29', date: '2026-10-29', name: 'Cumhuriyet Bayramı', kind: 'official' },
  ];
}

/** A new default state that shares nothing with any earlier one. */
export function createDefaultState(): AppState {
  return {
    schemaVersion: 5,
    cards: demoCards(),
    statements: demoStatements(),
    dealers: demoDealers(),
    dealerDebts: demoDealerDebts(),
    marketplaces: demoMarketplaces(),
    receivables: demoReceivables(),
    holidays: demoHolidays(),
    exchangeRates: {
      USD: { minorRate: 4145, updatedAt: RATES_UPDATED_AT },
      EUR: { minorRate: 4820, updatedAt: RATES_UPDATED_AT },
    },
    importedOrders: [],
    importBatches: [],
    marketplaceAliases: [],
    preferences: { onboardingVersion: 1, onboardingCompleted: false },
  };
}
