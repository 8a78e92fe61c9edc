// A business of 10,000 records for the record pages' benchmark: 200 cards with 20 statements each
// (their payments on the older ones), 100 dealers with 3,000 debts in TRY, USD and EUR (a third of
// them partly paid), and 20 marketplaces with 2,700 receivables (most of them collected, some in
// part). Every record is made from its index alone, so every run has the same business.
const TODAY = '2026-07-12';
const COLORS = ['navy', 'emerald', 'brick'];
const CURRENCIES = ['TRY', 'USD', 'EUR'];
const STRATEGIES = ['next-business-day', 'same-day-next-week', 'none', 'next-monday'];

const CARDS = 200;
const STATEMENTS_PER_CARD = 20;
const DEALERS = 100;
const DEBTS = 3_000;
const MARKETPLACES = 20;
const RECEIVABLES = 2_700;

/** The day `n` days after 2025-01-01, as a day text. */
function day(n) {
  return new Date(Date.UTC(2025, 0, 1 + n)).toISOString().slice(0, 10);
}

const payment = (id, date, amountMinor) => ({ id, date, amountMinor });

function cards() {
  return Array.from({ length: CARDS }, (_, i) => ({
    id: `card-${i}`,
    bank: `Banka ${i % 12}`,
    name: `Kart ${i}`,
    ...(i % 5 === 0 ? {} : { last4: String(1000 + i).slice(-4) }),
    limitMinor: 5_000_000 + (i % 9) * 1_000_000,
    statementDay: 1 + (i % 28),
    dueDay: 1 + ((i + 10) % 28),
    shiftStrategy: 'next-business-day',
    active: i % 17 !== 0,
    color: COLORS[i % COLORS.length],
    origin: 'user',
  }));
}

function statements() {
  const list = [];
  for (let c = 0; c < CARDS; c++) {
    for (let s = 0; s < STATEMENTS_PER_CARD; s++) {
      const statementDate = day(560 - s * 30 - (c % 7));
      const statementMinor = 400_000 + ((c * 31 + s * 7) % 50) * 20_000;
      const older = s > 0;
      list.push({
        id: `stmt-${c}-${s}`,
        cardId: `card-${c}`,
        statementDate,
        dueDate: day(570 - s * 30 - (c % 7)),
        statementMinor,
        currentMinor: statementMinor + 50_000,
        minimumMinor: Math.round(statementMinor / 5),
        payments: older && s % 4 !== 1 ? [payment(`pay-${c}-${s}`, day(565 - s * 30), statementMinor)] : [],
        source: 'manual',
        origin: 'user',
      });
    }
  }
  return list;
}

function dealers() {
  return Array.from({ length: DEALERS }, (_, i) => ({ id: `dealer-${i}`, name: `Tedarikçi ${i} Ticaret`, active: i % 11 !== 0, origin: 'user' }));
}

function dealerDebts() {
  return Array.from({ length: DEBTS }, (_, i) => {
    const currency = CURRENCIES[i % CURRENCIES.length];
    const amountMinor = 100_000 + (i % 97) * 5_000;
    const debtDate = day(400 + (i % 190));
    const termDays = 15 + (i % 4) * 15;
    return {
      id: `debt-${i}`,
      dealerId: `dealer-${i % DEALERS}`,
      amountMinor,
      currency,
      debtDate,
      termDays,
      dueDate: day(400 + (i % 190) + termDays),
      ...(currency === 'TRY' || i % 10 === 0 ? {} : { entryRateMinor: (currency === 'USD' ? 3_900 : 4_500) + (i % 300) }),
      description: `Alım ${i}`,
      payments: i % 3 === 0 ? [payment(`pay-debt-${i}`, debtDate, Math.round(amountMinor / 3))] : [],
      source: 'manual',
      origin: 'user',
    };
  });
}

function marketplaces() {
  return Array.from({ length: MARKETPLACES }, (_, i) => ({
    id: `market-${i}`,
    name: `Pazar ${i}`,
    active: i % 7 !== 6,
    paymentWeekday: i % 7,
    waitingDays: 7 + (i % 3) * 7,
    shiftStrategy: STRATEGIES[i % STRATEGIES.length],
    origin: 'user',
  }));
}

function receivables() {
  return Array.from({ length: RECEIVABLES }, (_, i) => {
    const amountMinor = 200_000 + (i % 89) * 10_000;
    const expectedDate = day(380 + Math.floor(i / 12));
    const collected = expectedDate < TODAY ? (i % 9 === 0 ? Math.round(amountMinor / 2) : amountMinor) : 0;
    return {
      id: `recv-${i}`,
      marketplaceId: `market-${i % MARKETPLACES}`,
      expectedDate,
      amountMinor,
      currency: i % 25 === 0 ? 'USD' : 'TRY',
      collectedMinor: collected,
      collections: collected ? [payment(`col-${i}`, expectedDate, collected)] : [],
      source: i % 2 ? 'excel' : 'manual',
      description: `Hakediş ${i}`,
      ...(i % 2 ? { certainty: 'estimated' } : {}),
      origin: 'user',
    };
  });
}

/** The stored text of the business, as the application writes it. */
export function pagesPayloadText() {
  const rate = (minorRate) => ({ minorRate, updatedAt: `${TODAY}T09:30:00+03:00` });
  return JSON.stringify({
    schemaVersion: 5,
    cards: cards(),
    statements: statements(),
    dealers: dealers(),
    dealerDebts: dealerDebts(),
    marketplaces: marketplaces(),
    receivables: receivables(),
    holidays: [],
    exchangeRates: { USD: rate(4145), EUR: rate(4820) },
    importedOrders: [],
    importBatches: [],
    marketplaceAliases: [],
    preferences: { onboardingVersion: 1, onboardingCompleted: true },
  });
}

export const PAGES_TODAY = TODAY;
export const PAGES_RECORD_COUNT = CARDS * (1 + STATEMENTS_PER_CARD) + DEALERS + DEBTS + MARKETPLACES + RECEIVABLES;
