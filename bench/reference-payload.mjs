// The reference payload: one year of a busy marketplace seller, the size the application must stay
// quick at. 100,000 orders imported day by day from five marketplaces, with the receivables each
// import grouped them into (collected, apart from the payouts still to come and a few hundred the
// seller never marked), 36 card statements (three cards, twelve months) and 500 dealer debts in
// TRY, USD and EUR with their payments. The content is fixed by a seed, so every run of the
// benchmark and every test sees the same payload; it is a version 5 payload as the application
// writes it (normalising it changes nothing).
//
//   node bench/reference-payload.mjs [file]     writes the stored text to the file, or to stdout
//
// Other scripts import `referencePayload` (the object) or `referencePayloadText` (the stored text).
import { writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const MS_PER_DAY = 86_400_000;
/** The browser tests' fixed day: the year ends here. */
export const REFERENCE_TODAY = '2026-07-12';

// Payout rules as a seller would set them in the import drawer; `share` is the part of the orders.
const MARKETPLACES = [
  { key: 'trendyol', name: 'Trendyol', paymentWeekday: 2, waitingDays: 7, shiftStrategy: 'next-business-day', share: 0.38, ref: 'TY' },
  { key: 'hepsiburada', name: 'Hepsiburada', paymentWeekday: 3, waitingDays: 14, shiftStrategy: 'next-business-day', share: 0.27, ref: 'HB' },
  { key: 'amazon', name: 'Amazon', paymentWeekday: 4, waitingDays: 14, shiftStrategy: 'next-business-day', share: 0.15, ref: 'AMZ' },
  { key: 'n11', name: 'N11', paymentWeekday: 4, waitingDays: 7, shiftStrategy: 'same-day-next-week', share: 0.12, ref: 'N11' },
  { key: 'çiçeksepeti', name: 'Çiçeksepeti', paymentWeekday: 1, waitingDays: 10, shiftStrategy: 'next-business-day', share: 0.08, ref: 'CS' },
];

const CARDS = [
  { bank: 'Yapı Kredi', name: 'World Business', last4: '4821', limitMinor: 40_000_000, statementDay: 28, dueDay: 8 },
  { bank: 'Garanti BBVA', name: 'Bonus Business', last4: '1036', limitMinor: 30_000_000, statementDay: 4, dueDay: 14 },
  { bank: 'Akbank', name: 'Axess Business', last4: '7750', limitMinor: 25_000_000, statementDay: 9, dueDay: 19 },
];

const DEALER_NAMES = [
  'ABC Tedarik', 'Nova Lojistik', 'Paket Atölyesi', 'Ege Tekstil', 'Marmara Ambalaj', 'Anadolu Kargo',
  'Yıldız Elektronik', 'Karadeniz Gıda', 'Doğu Plastik', 'Akdeniz Kozmetik', 'Boğaziçi Baskı',
  'Kuzey Metal', 'Toros Kimya', 'Bursa Örme', 'İzmir Deri', 'Konya Mobilya', 'Atlas Ithalat',
  'Delta Depo', 'Orion Yazılım', 'Pusula Danışmanlık',
];
const DEBT_WORDS = ['ürün tedariği', 'ambalaj siparişi', 'lojistik faturası', 'navlun ödemesi', 'hammadde alımı', 'baskı işi'];
const MONTH_NAMES = ['Ocak', 'Şubat', 'Mart', 'Nisan', 'Mayıs', 'Haziran', 'Temmuz', 'Ağustos', 'Eylül', 'Ekim', 'Kasım', 'Aralık'];

// Official holidays of the year, so that payout days move past them as the import moves them.
const HOLIDAYS = [
  ['2025-07-15', 'Demokrasi ve Millî Birlik Günü'],
  ['2025-08-30', 'Zafer Bayramı'],
  ['2025-10-29', 'Cumhuriyet Bayramı'],
  ['2026-01-01', 'Yılbaşı'],
  ['2026-03-20', 'Ramazan Bayramı'],
  ['2026-04-23', 'Ulusal Egemenlik ve Çocuk Bayramı'],
  ['2026-05-01', 'Emek ve Dayanışma Günü'],
  ['2026-05-19', 'Atatürk\'ü Anma, Gençlik ve Spor Bayramı'],
  ['2026-05-27', 'Kurban Bayramı'],
  ['2026-07-15', 'Demokrasi ve Millî Birlik Günü'],
];

/** mulberry32: a small, fast generator whose sequence depends on the seed alone. */
function randomSource(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (low, high) => low + Math.floor(next() * (high - low + 1));
  /** Up to eight hexadecimal digits: one draw holds 32 bits. */
  const hex = (n) => Math.floor(next() * 16 ** n).toString(16).padStart(n, '0');
  /** A version 4 UUID made from the sequence. */
  const uuid = () => `${hex(8)}-${hex(4)}-4${hex(3)}-${'89ab'[int(0, 3)]}${hex(3)}-${hex(4)}${hex(8)}`;
  return { next, int, uuid, pick: (list) => list[int(0, list.length - 1)] };
}

const toTime = (day) => Date.parse(`${day}T00:00:00Z`);
const toDay = (time) => new Date(time).toISOString().slice(0, 10);
const addDays = (day, n) => toDay(toTime(day) + n * MS_PER_DAY);
const weekdayOf = (day) => new Date(toTime(day)).getUTCDay();

function nextBusinessDay(day, holidays) {
  let current = day;
  while (weekdayOf(current) === 0 || weekdayOf(current) === 6 || holidays.has(current)) current = addDays(current, 1);
  return current;
}

/** Waiting days, then the payment weekday, then the move past weekends and holidays. */
function expectedDate(base, rule, holidays) {
  const waited = addDays(base, rule.waitingDays);
  const onWeekday = addDays(waited, (rule.paymentWeekday - weekdayOf(waited) + 7) % 7);
  if (rule.shiftStrategy === 'same-day-next-week') return addDays(onWeekday, 7);
  return nextBusinessDay(onWeekday, holidays);
}

function marketplacesAndAliases(random) {
  const marketplaces = [];
  const aliases = [];
  for (const rule of MARKETPLACES) {
    const id = `market-${random.uuid()}`;
    marketplaces.push({
      id,
      name: rule.name,
      active: true,
      paymentWeekday: rule.paymentWeekday,
      waitingDays: rule.waitingDays,
      shiftStrategy: rule.shiftStrategy,
      origin: 'excel',
    });
    aliases.push({ id: `alias-${random.uuid()}`, key: rule.key, rawValue: rule.name, marketplaceId: id });
  }
  return { marketplaces, aliases };
}

/** A collection or payment as the forms write it. */
function entry(random, date, amountMinor, note) {
  const made = { id: `payment-${random.uuid()}`, date, amountMinor };
  if (note) made.note = note;
  return made;
}

/**
 * A receivable is collected on its day unless it is still to come, or falls in the last ten days
 * (the seller reconciles a week or so late), or is one of the one in twelve the seller forgot.
 */
function isCollected(random, day, today) {
  const forgotten = random.next() < 1 / 12;
  return day < addDays(today, -10) ? !forgotten : day < today && random.next() < 0.5;
}

/** One import per day of the year, each of that day's orders; receivables grouped per import. */
function importsOfTheYear(random, orderCount, today, marketplaces, holidays) {
  const days = 365;
  const first = addDays(today, -days);
  const orders = [];
  const receivables = [];
  const batches = [];
  let made = 0;
  for (let d = 1; d <= days; d++) {
    const importDay = addDays(first, d);
    const orderDay = addDays(importDay, -1);
    const count = Math.round((orderCount * d) / days) - made;
    made += count;
    const batchId = `batch-${random.uuid()}`;
    const groups = new Map();
    let total = 0;
    for (let row = 0; row < count; row++) {
      const pick = random.next();
      let index = 0;
      for (let share = MARKETPLACES[0].share; pick > share && index < MARKETPLACES.length - 1; share += MARKETPLACES[++index].share);
      const rule = MARKETPLACES[index];
      const marketplaceId = marketplaces[index].id;
      const amountMinor = random.int(9_90, 2_499_90);
      const deliveryDate = addDays(orderDay, random.int(1, 4));
      const expected = expectedDate(orderDay, rule, holidays);
      orders.push({
        id: `order-${random.uuid()}`,
        externalRef: `${rule.ref}-${orderDay.replaceAll('-', '')}-${String(row + 1).padStart(4, '0')}`,
        marketplaceId,
        marketplaceKey: rule.key,
        amountMinor,
        orderDate: orderDay,
        deliveryDate,
        baseDate: orderDay,
        expectedDate: expected,
        importBatchId: batchId,
        sourceRow: row + 2,
      });
      total += amountMinor;
      const key = `${marketplaceId}|${expected}`;
      const group = groups.get(key) ?? { marketplaceId, expected, sum: 0, count: 0 };
      group.sum += amountMinor;
      group.count += 1;
      groups.set(key, group);
    }
    for (const group of groups.values()) {
      const collected = isCollected(random, group.expected, today);
      receivables.push({
        id: `recv-${random.uuid()}`,
        marketplaceId: group.marketplaceId,
        expectedDate: group.expected,
        amountMinor: group.sum,
        currency: 'TRY',
        collectedMinor: collected ? group.sum : 0,
        collections: collected ? [entry(random, group.expected, group.sum)] : [],
        source: 'excel',
        description: `${group.count} sipariş • Excel aktarımı`,
        certainty: 'estimated',
        orderCount: group.count,
        importBatchId: batchId,
        origin: 'excel',
      });
    }
    batches.push({
      id: batchId,
      fileName: `siparisler-${orderDay}.xlsx`,
      importedAt: `${importDay}T06:${String(random.int(0, 59)).padStart(2, '0')}:00.000Z`,
      orderCount: count,
      totalMinor: total,
    });
  }
  return { orders, receivables, batches };
}

/** Twelve statements per card; every one before the last two paid in full. */
function cardsAndStatements(random, today) {
  const cards = [];
  const statements = [];
  for (const [index, card] of CARDS.entries()) {
    const id = `card-${random.uuid()}`;
    const color = ['navy', 'emerald', 'brick'][index];
    cards.push({ id, ...card, shiftStrategy: 'next-business-day', active: true, color, origin: 'user' });
    // The latest statement is the last one cut on or before today.
    const lag = Number(today.slice(8)) < card.statementDay ? 1 : 0;
    for (let month = 11; month >= 0; month--) {
      const cut = new Date(toTime(today));
      cut.setUTCDate(1);
      cut.setUTCMonth(cut.getUTCMonth() - month - lag);
      cut.setUTCDate(card.statementDay);
      const statementDate = toDay(cut.getTime());
      const dueDate = addDays(statementDate, 10);
      const statementMinor = random.int(2_000_000, 9_000_000);
      const minimumMinor = Math.round(statementMinor / 5);
      const payments =
        month >= 2
          ? [entry(random, addDays(dueDate, -random.int(0, 5)), statementMinor, 'Ekstre ödemesi')]
          : month === 1
            ? [entry(random, addDays(statementDate, 3), minimumMinor)]
            : [];
      statements.push({
        id: `stmt-${random.uuid()}`,
        cardId: id,
        statementDate,
        dueDate,
        statementMinor,
        currentMinor: statementMinor + random.int(100_000, 2_000_000),
        minimumMinor,
        payments,
        source: 'manual',
        origin: 'user',
      });
    }
  }
  return { cards, statements };
}

/** 500 debts over the year; older ones paid in one or two parts, a few of them left partly open. */
function dealersAndDebts(random, today) {
  const dealers = DEALER_NAMES.map((name) => ({ id: `dealer-${random.uuid()}`, name, active: true, origin: 'user' }));
  const debts = [];
  for (let i = 0; i < 500; i++) {
    const dealer = dealers[i % dealers.length];
    const currency = i % 10 < 7 ? 'TRY' : i % 10 < 9 ? 'USD' : 'EUR';
    const debtDate = addDays(today, -365 + Math.floor((i * 365) / 500));
    const termDays = random.pick([0, 15, 30, 45, 60]);
    const dueDate = addDays(debtDate, termDays);
    const amountMinor = currency === 'TRY' ? random.int(500_000, 25_000_000) : random.int(50_000, 1_500_000);
    const payments = [];
    if (dueDate < today) {
      const share = random.next() < 0.9 ? 1 : 0.5;
      const first = Math.round((amountMinor * share) / 2);
      payments.push(entry(random, addDays(dueDate, -2), first, 'Havale'));
      payments.push(entry(random, dueDate, Math.round(amountMinor * share) - first));
    }
    const debt = { id: `debt-${random.uuid()}`, dealerId: dealer.id, amountMinor, currency, debtDate, termDays, dueDate };
    if (currency !== 'TRY') debt.entryRateMinor = currency === 'USD' ? random.int(3_800, 4_150) : random.int(4_300, 4_820);
    const month = MONTH_NAMES[new Date(toTime(debtDate)).getUTCMonth()];
    debt.description = `${month} ${random.pick(DEBT_WORDS)}`;
    if (i % 3 === 0) debt.documentNo = `FT-${debtDate.slice(0, 4)}-${String(i + 1).padStart(5, '0')}`;
    debts.push({ ...debt, payments, source: 'manual', origin: 'user' });
  }
  return { dealers, debts };
}

/** The reference payload as an object; `orders` and `today` scale and place it. */
export function referencePayload({ orders = 100_000, today = REFERENCE_TODAY, seed = 2026 } = {}) {
  const random = randomSource(seed);
  const holidays = HOLIDAYS.map(([date, name]) => ({ id: `holiday-${random.uuid()}`, date, name, kind: 'official' }));
  const holidayDays = new Set(HOLIDAYS.map(([date]) => date));
  const { cards, statements } = cardsAndStatements(random, today);
  const { dealers, debts } = dealersAndDebts(random, today);
  const { marketplaces, aliases } = marketplacesAndAliases(random);
  const imports = importsOfTheYear(random, orders, today, marketplaces, holidayDays);
  return {
    schemaVersion: 5,
    cards,
    statements,
    dealers,
    dealerDebts: debts,
    marketplaces,
    receivables: imports.receivables,
    holidays,
    exchangeRates: {
      USD: { minorRate: 4145, updatedAt: `${today}T06:30:00.000Z` },
      EUR: { minorRate: 4820, updatedAt: `${today}T06:30:00.000Z` },
    },
    importedOrders: imports.orders,
    importBatches: imports.batches,
    marketplaceAliases: aliases,
    preferences: { onboardingVersion: 1, onboardingCompleted: true },
  };
}

/** The reference payload's stored text: compact JSON, as a save writes it. */
export function referencePayloadText(options) {
  return JSON.stringify(referencePayload(options));
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const payload = referencePayload();
  const text = JSON.stringify(payload);
  if (process.argv[2]) writeFileSync(process.argv[2], text);
  else process.stdout.write(text);
  const open = payload.receivables.filter((r) => r.collectedMinor < r.amountMinor).length;
  console.error(
    `${payload.importedOrders.length} orders, ${payload.receivables.length} receivables (${open} open), ` +
      `${payload.statements.length} statements, ${payload.dealerDebts.length} debts: ` +
      `${(Buffer.byteLength(text) / 1_048_576).toFixed(1)} MiB`,
  );
}
