// The record pages of the demo business on 2026-07-12 in Istanbul, and of an
// empty one. The expected figures are worked out by hand from the demo records:
//   World Business: 42.500 due 13 Jul (tomorrow), used 48.940 of 180.000 = 27,19 %
//   Bonus: 31.280 − 10.000 paid = 21.280, minimum 6.256 reached, used 34.120 of 120.000 = 28,43 %
//   Axess: 18.750 due 20 Jul, used 20.450 of 95.000 = 21,53 %
//   100 USD bought at 30,00, today 41,45: 3.000 → 4.145, loss 1.145
//   1.240 EUR bought at 45,00, today 48,20: 55.800 → 59.768, loss 3.968
//   both: 58.800 → 63.913, loss 5.113
import { beforeEach, describe, expect, it } from 'vitest';
import type { AppState, CardStatement } from '../../ui/state/types';
import { storedText, withSessionPerTest } from './harness';
import { demoBusiness, emptyBusiness, openBusiness, rowsOf, showPage, withImportedOrders } from './pages';

const session = withSessionPerTest();

/** The element's text with its white space folded to single blanks. */
const text = (selector: string) =>
  session.page.locator(selector).first().innerText().then((value) => value.replace(/\s+/g, ' ').trim());
const classes = (selector: string) => session.page.locator(selector).evaluateAll((all) => all.map((element) => element.className));
const labels = (selector: string) =>
  session.page.locator(selector).evaluateAll((all) => all.map((element) => element.getAttribute('aria-label')));

describe('the record pages of the demo business', () => {
  beforeEach(() => openBusiness(session.page, session.origin, demoBusiness()));

  it('shows each card with its current period, due day, status, limit use and actions', async () => {
    await showPage(session.page, 'Kredi Kartları');
    expect(await text('.page-heading')).toBe(
      'ÖDEME ARAÇLARI Kredi Kartları Dönem borçlarını, limit kullanımını ve kartların son ödeme tarihlerini buradan yönetin.',
    );
    expect(await session.page.locator('[data-tour="cards"] .record-empty-state').count()).toBe(0);
    expect(await rowsOf(session.page, '.entity-card', '.card-visual > :not(svg), .entity-title, .card-figures > div, .usage')).toEqual([
      ['Yapı Kredi', 'World Business', '•••• 4821', 'Yapı Kredi World Business Bekliyor', 'Kalan dönem borcu ₺42.500,00',
        'Son ödeme tarihi Yarın 13 Tem 2026', 'Limit kullanımı %27 ₺48.940,00 / ₺180.000,00'],
      ['Garanti BBVA', 'Bonus', '•••• 1036', 'Garanti BBVA Bonus Asgari ödendi', 'Kalan dönem borcu ₺21.280,00',
        'Son ödeme tarihi 2 gün kaldı 14 Tem 2026', 'Limit kullanımı %28 ₺34.120,00 / ₺120.000,00'],
      ['Akbank', 'Axess', '•••• 7750', 'Akbank Axess Bekliyor', 'Kalan dönem borcu ₺18.750,00',
        'Son ödeme tarihi 8 gün kaldı 20 Tem 2026', 'Limit kullanımı %22 ₺20.450,00 / ₺95.000,00'],
    ]);
    expect(await classes('.card-visual')).toEqual([
      'card-visual card-visual--navy',
      'card-visual card-visual--emerald',
      'card-visual card-visual--brick',
    ]);
    expect(await session.page.locator('.usage-track i').evaluateAll((bars) => bars.map((bar) => (bar as HTMLElement).style.width))).toEqual([
      '27%',
      '28%',
      '22%',
    ]);
    // One statement each: no history; four actions each.
    expect(await session.page.locator('.statement-history').count()).toBe(0);
    expect(await labels('.entity-card:first-child .record-actions button')).toEqual([
      'World Business kaydını düzenle',
      'World Business için ödeme ekle',
      'World Business güncel dönemini sil',
      'World Business kaydını sil',
    ]);
  });

  it('lists every dealer debt with its term, status and remaining amount, and the exchange-rate difference of the foreign ones', async () => {
    await showPage(session.page, 'Bayiler');
    expect(await session.page.locator('.page-heading h1').innerText()).toBe('Bayiler');
    expect(await classes('.dealer-fx-summary')).toEqual(['dealer-fx-summary dealer-fx-summary--loss']);
    expect(await rowsOf(session.page, '.dealer-fx-summary', '.dealer-fx-summary-head > div > *, .dealer-fx-summary-figures > div')).toEqual([
      ['VADE KUR FARKI ANALİZİ', '2 döviz borcu · manuel kurlarla', 'Alış TL karşılığı ₺58.800,00',
        'Bugünkü TL karşılığı ₺63.913,00', 'Kur zararı +₺5.113,00'],
    ]);
    expect(await rowsOf(session.page, '.dealer-debt-main', '.directory-avatar, .directory-name, .dealer-debt-meta > div')).toEqual([
      ['AT', 'ABC Tedarik Haziran ürün tedariği', 'Alım 20 Haz 2026', 'Vade · 20 gün 2 gün gecikti 10 Tem 2026', 'Durum Gecikti', 'Kalan borç ₺18.000,00'],
      ['NL', 'Nova Lojistik Haziran lojistik faturası', 'Alım 01 Tem 2026', 'Vade · 15 gün 4 gün kaldı 16 Tem 2026', 'Durum Kısmen ödendi', 'Kalan borç ₺6.750,00'],
      ['NL', 'Nova Lojistik İthal navlun ödemesi', 'Alım 14 Haz 2026', 'Vade · 30 gün 2 gün kaldı 14 Tem 2026', 'Durum Bekliyor', 'Kalan borç $100,00'],
      ['PA', 'Paket Atölyesi Özel ambalaj siparişi', 'Alım 05 Tem 2026', 'Vade · 19 gün 12 gün kaldı 24 Tem 2026', 'Durum Bekliyor', 'Kalan borç €1.240,00'],
    ]);
    // Only the USD and EUR debts have a rate line, each under its own debt.
    expect(await session.page.locator('.dealer-debt-card').evaluateAll((cards) => cards.map((card) => card.querySelector('.dealer-fx') !== null))).toEqual([
      false, false, true, true,
    ]);
    expect(await rowsOf(session.page, '.dealer-fx')).toEqual([
      ['VADE KUR FARKI', 'Alışta ₺3.000,00 → Bugün ₺4.145,00', '+₺1.145,00 · kur zararı', 'Alım kuru 30.00 ₺ · Güncel 41.45 ₺'],
      ['VADE KUR FARKI', 'Alışta ₺55.800,00 → Bugün ₺59.768,00', '+₺3.968,00 · kur zararı', 'Alım kuru 45.00 ₺ · Güncel 48.20 ₺'],
    ]);
    expect(await classes('.dealer-fx')).toEqual(['dealer-fx dealer-fx--loss', 'dealer-fx dealer-fx--loss']);
    expect(await labels('.dealer-debt-card:nth-child(3) .record-actions button')).toEqual([
      'Nova Lojistik borcunu düzenle',
      'Nova Lojistik için ödeme ekle',
      'Nova Lojistik borcunu sil',
    ]);
  });

  it('shows each marketplace’s payout rule and expected sum, the ledger of payouts and the import note', async () => {
    await showPage(session.page, 'Pazaryerleri');
    expect(await session.page.locator('.page-heading h1').innerText()).toBe('Pazaryerleri');
    expect(await session.page.locator('.order-insights').count()).toBe(0);
    expect(await rowsOf(session.page, '.market-row', '.market-logo, .market-row > div:nth-child(2), dl > div, .market-total')).toEqual([
      ['T', 'PAZARYERİ Trendyol', 'Ödeme günü Salı', 'Bekleme 7 gün', 'Kaydırma Sonraki iş günü', 'Beklenen ₺38.420,00 1 hakediş'],
      ['N', 'PAZARYERİ N11', 'Ödeme günü Perşembe', 'Bekleme 7 gün', 'Kaydırma Sonraki hafta', 'Beklenen ₺24.680,00 1 hakediş'],
      ['H', 'PAZARYERİ Hepsiburada', 'Ödeme günü Çarşamba', 'Bekleme 14 gün', 'Kaydırma Sonraki iş günü', 'Beklenen ₺17.940,00 1 hakediş'],
    ]);
    expect(await text('.record-ledger .section-title')).toBe('PARANIN YATIŞ PLANI Beklenen tahsilatlar');
    expect(await rowsOf(session.page, '.record-ledger-row', ':scope > :not(.record-actions)')).toEqual([
      ['N', 'N11 27. hafta hakedişi', 'Beklenen tarih Bugün 12 Tem 2026', 'Bekliyor', 'Kalan tahsilat ₺24.680,00 Kesinleşti'],
      ['T', 'Trendyol 28. hafta hakedişi', 'Beklenen tarih 3 gün kaldı 15 Tem 2026', 'Bekliyor', 'Kalan tahsilat ₺38.420,00 Kesinleşti'],
      ['H', 'Hepsiburada Haziran sonu hakedişi', 'Beklenen tarih 10 gün kaldı 22 Tem 2026', 'Bekliyor', 'Kalan tahsilat ₺17.940,00 Kesinleşti'],
    ]);
    expect(await labels('.record-ledger-row:first-child .record-actions button')).toEqual([
      'N11 tahsilatını düzenle',
      'N11 için tahsilat ekle',
      'N11 tahsilatını sil',
    ]);
    expect(await text('.excel-note')).toBe(
      "Sipariş listesinden tahsilat planı oluşturun Genel Toplam ve seçtiğiniz başlangıç tarihiyle tahmini ödeme günlerini hesaplayın. Excel'den aktar",
    );
  });

  it('shows the payment calendar as the whole list by day, without quick completion', async () => {
    await showPage(session.page, 'Ödeme Takvimi');
    expect(await text('.page-heading')).toBe(
      'BİRLEŞİK GÖRÜNÜM Ödeme Takvimi Kart, bayi ve pazaryeri hareketlerini tek kronolojik listede görün.',
    );
    expect(await rowsOf(session.page, '[data-tour="calendar"] tbody tr', 'td')).toEqual([
      ['2 gün gecikti 10 Tem', 'ABC Tedarik Haziran ürün tedariği', 'Manuel', 'Gecikti', '−₺18.000,00', ''],
      ['Bugün 12 Tem', 'N11 27. hafta hakedişi', 'Manuel', 'Bekliyor', '+₺24.680,00', ''],
      ['Yarın 13 Tem', 'World Business Yapı Kredi • 4821', 'Manuel', 'Bekliyor', '−₺42.500,00', ''],
      ['2 gün kaldı 14 Tem', 'Bonus Garanti BBVA • 1036', 'Manuel', 'Asgari ödendi', '−₺21.280,00', ''],
      ['2 gün kaldı 14 Tem', 'Nova Lojistik İthal navlun ödemesi', 'Manuel', 'Bekliyor', '−$100,00', ''],
      ['3 gün kaldı 15 Tem', 'Trendyol 28. hafta hakedişi', 'Manuel', 'Bekliyor', '+₺38.420,00', ''],
      ['4 gün kaldı 16 Tem', 'Nova Lojistik Haziran lojistik faturası', 'Manuel', 'Kısmen ödendi', '−₺6.750,00', ''],
      ['8 gün kaldı 20 Tem', 'Axess Akbank • 7750', 'Manuel', 'Bekliyor', '−₺18.750,00', ''],
      ['10 gün kaldı 22 Tem', 'Hepsiburada Haziran sonu hakedişi', 'Manuel', 'Bekliyor', '+₺17.940,00', ''],
      ['12 gün kaldı 24 Tem', 'Paket Atölyesi Özel ambalaj siparişi', 'Manuel', 'Bekliyor', '−€1.240,00', ''],
    ]);
    expect(await session.page.locator('[data-tour="calendar"] button').count()).toBe(0);
  });

  it('changes nothing stored by merely browsing the pages', async () => {
    const before = await storedText(session.page);
    for (const label of ['Kredi Kartları', 'Bayiler', 'Pazaryerleri', 'Ödeme Takvimi']) await showPage(session.page, label);
    expect(await storedText(session.page)).toBe(before);
  });
});

describe('an empty business', () => {
  beforeEach(() => openBusiness(session.page, session.origin, emptyBusiness()));

  it.each([
    ['Kredi Kartları', 'Henüz kredi kartı yok', 'Kart limitini ve ilk ekstreyi ekleyerek ödeme planını oluşturun.', '.entity-grid'],
    ['Bayiler', 'Henüz bayi borcu yok', 'Yeni bir bayi oluşturun veya mevcut bayiye vadeli borç ekleyin.', '.directory-list'],
    ['Pazaryerleri', 'Henüz pazaryeri yok', 'Ödeme günü ve bekleme kuralıyla ilk pazaryerinizi oluşturun.', '.market-grid'],
  ])('shows on %s the notice %j over an empty list', async (label, title, description, list) => {
    await showPage(session.page, label);
    expect(await text('.record-empty-state')).toBe(`${title} ${description} Üst menüdeki “Yeni kayıt” düğmesiyle başlayın.`);
    expect(await session.page.locator(`${list} > *`).count()).toBe(0);
    expect(await session.page.locator('.dealer-fx-summary, .order-insights').count()).toBe(0);
  });

  it('shows the ledger title alone, and the calendar’s own empty notice', async () => {
    await showPage(session.page, 'Pazaryerleri');
    expect(await session.page.locator('.record-ledger-list > *').count()).toBe(0);
    expect(await session.page.locator('.record-ledger h2').innerText()).toBe('Beklenen tahsilatlar');
    await showPage(session.page, 'Ödeme Takvimi');
    expect(await session.page.locator('[data-tour="calendar"] tbody tr').count()).toBe(0);
    expect(await session.page.locator('[data-tour="calendar"] .empty-state').innerText()).toBe(
      'Bu filtrede açık işlem yok\nFinans takviminiz şu an temiz görünüyor.',
    );
  });
});

describe('a card with several statements', () => {
  const statement = (id: string, statementDate: string, dueDate: string, statementMinor: number, paid: number): CardStatement => ({
    id,
    cardId: 'card-bonus',
    statementDate,
    dueDate,
    statementMinor,
    currentMinor: statementMinor,
    minimumMinor: 0,
    payments: paid ? [{ id: `${id}-pay`, date: dueDate, amountMinor: paid }] : [],
    source: 'manual',
    origin: 'user',
  });

  function withHistory(): AppState {
    const state = demoBusiness();
    // Stored out of order: the page sorts them by statement day.
    state.statements.unshift(statement('stmt-bonus-may', '2026-05-04', '2026-05-14', 1_500_000, 500_000));
    state.statements.push(statement('stmt-bonus-jun', '2026-06-04', '2026-06-14', 2_000_000, 2_000_000));
    state.cards.push({
      id: 'card-new', bank: 'QNB', name: 'CardFinans', limitMinor: 5_000_000, statementDay: 1, dueDay: 10,
      shiftStrategy: 'none', active: false, color: 'navy', origin: 'user',
    });
    return state;
  }

  beforeEach(async () => {
    await openBusiness(session.page, session.origin, withHistory());
    await showPage(session.page, 'Kredi Kartları');
  });

  const bonus = () => session.page.locator('.entity-card', { hasText: 'Bonus' });
  const marker = () => bonus().locator('summary').evaluate((summary) => getComputedStyle(summary, '::after').content);
  /** Where the summary's count sits: spread across, it keeps as much room from the title as from the sign. */
  const countRoom = () =>
    bonus().locator('summary').evaluate((summary) => {
      const title = document.createRange();
      title.selectNodeContents(summary.firstChild!);
      const count = summary.querySelector('span')!.getBoundingClientRect();
      const sign = parseFloat(getComputedStyle(summary, '::after').width);
      const fromTitle = count.left - title.getBoundingClientRect().right;
      const toSign = summary.getBoundingClientRect().right - sign - count.right;
      return Math.abs(fromTitle - toSign) < 2 && fromTitle > 12;
    });

  it('folds the older statements under the current one and lists them newest first when opened', async () => {
    expect(await bonus().locator('.card-figures strong').first().innerText()).toBe('₺21.280,00');
    expect(await text('.entity-card:nth-child(2) summary')).toBe('Dönem geçmişi 2 eski ekstre');
    expect(await marker()).toBe('"+"');
    expect(await countRoom()).toBe(true);
    expect(await bonus().locator('.statement-history-row').count()).toBe(0);

    await bonus().locator('summary').click();
    expect(await marker()).toBe('"−"');
    // The disclosure tells it was opened with its toggle event, a task after the click; the rows come then.
    await expect.poll(() => rowsOf(session.page, '.statement-history-row', ':scope > :not(.record-actions)')).toEqual([
      ['Haziran 2026 Son ödeme tarihi 14 Haz 2026', 'Tamamlandı', 'Kalan ₺0,00'],
      ['Mayıs 2026 Son ödeme tarihi 14 May 2026', 'Gecikti', 'Kalan ₺10.000,00'],
    ]);
    // The tile clips what overflows it: every button of the history must lie inside it, within the pointer's reach.
    expect(
      await bonus().evaluate((tile) => {
        const box = tile.getBoundingClientRect();
        return [...tile.querySelectorAll('.statement-actions button')].filter((button) => {
          const { left, right } = button.getBoundingClientRect();
          return left < box.left || right > box.right;
        }).length;
      }),
    ).toBe(0);
    expect(await labels('.statement-history-row:last-child .statement-actions button')).toEqual([
      'Bonus Mayıs 2026 dönemini düzenle',
      'Bonus Mayıs 2026 dönemi için ödeme ekle',
      'Bonus Mayıs 2026 dönemini sil',
    ]);

    await bonus().locator('summary').click();
    expect(await marker()).toBe('"+"');
  });

  it('pays an older period from its history row, leaving the current one as it was', async () => {
    await bonus().locator('summary').click();
    await session.page.getByRole('button', { name: 'Bonus Mayıs 2026 dönemi için ödeme ekle', exact: true }).click();
    const drawer = session.page.getByRole('complementary', { name: 'Ödeme ekle' });
    expect(await drawer.locator('.balance-summary').innerText()).toBe('KALAN ÖDEME\n₺10.000,00');
    await drawer.getByLabel('Ödeme tutarı').fill('10.000,00');
    await drawer.getByRole('button', { name: 'Ödemeyi kaydet' }).click();
    await drawer.waitFor({ state: 'detached' });

    const state = JSON.parse((await storedText(session.page))!) as AppState;
    const paid = (id: string) => state.statements.find((candidate) => candidate.id === id)!.payments.map((p) => p.amountMinor);
    expect(paid('stmt-bonus-may')).toEqual([500_000, 1_000_000]);
    expect(paid('stmt-bonus')).toEqual([1_000_000]);
    expect(await rowsOf(session.page, '.statement-history-row', ':scope > :not(.record-actions)')).toEqual([
      ['Haziran 2026 Son ödeme tarihi 14 Haz 2026', 'Tamamlandı', 'Kalan ₺0,00'],
      ['Mayıs 2026 Son ödeme tarihi 14 May 2026', 'Tamamlandı', 'Kalan ₺0,00'],
    ]);
  });

  it('shows a card without statements as waiting for its first one, with only edit and delete', async () => {
    const tile = session.page.locator('.entity-card', { hasText: 'CardFinans' });
    expect(await tile.getAttribute('class')).toBe('entity-card card-entity card-entity--empty');
    expect(await tile.locator('.card-visual small').innerText()).toBe('Kart numarası eklenmedi');
    expect(await tile.locator('.entity-title').innerText()).toBe('QNB\nCardFinans\nPasif');
    // The tag looks like every other tag (.59rem), not like the bank's name above the title (.61rem).
    expect(await tile.locator('.entity-title .source-tag').evaluate((tag) => getComputedStyle(tag).fontSize)).toBe(
      await tile.evaluate(() => `${0.59 * parseFloat(getComputedStyle(document.documentElement).fontSize)}px`),
    );
    expect(await tile.locator('.card-empty-period').innerText()).toBe(
      'Ekstre bekleniyor\nYeni kayıt menüsünden ilk kart dönemini ekleyin.',
    );
    expect(await tile.locator('.record-actions button').evaluateAll((buttons) => buttons.map((b) => b.getAttribute('aria-label')))).toEqual([
      'CardFinans kaydını düzenle',
      'CardFinans kaydını sil',
    ]);
  });
});

describe('marketplaces with imported orders and payouts in two currencies', () => {
  function withPayouts(): AppState {
    const state = withImportedOrders(demoBusiness());
    const [n11, ...others] = state.receivables;
    state.marketplaces.push({
      id: 'market-pazarama', name: 'Pazarama', active: false, paymentWeekday: 1, waitingDays: 10,
      shiftStrategy: 'next-monday', origin: 'user',
    });
    state.receivables = [
      { ...n11, amountMinor: 100_000, collectedMinor: 40_000, collections: [{ id: 'c-1', date: '2026-07-10', amountMinor: 40_000 }] },
      { ...n11, id: 'recv-usd', amountMinor: 10_000, currency: 'USD', certainty: 'estimated', source: 'excel', description: 'Dolar hakedişi' },
      { ...n11, id: 'recv-pazarama', marketplaceId: 'market-pazarama', amountMinor: 50_000, description: 'Pasif pazaryerinden' },
      ...others,
    ];
    return state;
  }

  beforeEach(() => openBusiness(session.page, session.origin, withPayouts()));

  it('sums what each marketplace still owes in lira, counts every payout and shows the orders’ figures', async () => {
    await showPage(session.page, 'Pazaryerleri');
    expect(await rowsOf(session.page, '.order-insights')).toEqual([
      ['AKTARILAN SİPARİŞ 2', 'ORTALAMA SİPARİŞ ₺5,01', 'TOPLAM BEKLENEN ₺10,01', 'SON AKTARIM 09 Tem 2026'],
    ]);
    // N11: ₺600,00 still open in lira and $100,00 at 41,45.
    expect(await rowsOf(session.page, '.market-row', '.market-logo, .market-row > div:nth-child(2), dl > div, .market-total')).toEqual([
      ['T', 'PAZARYERİ Trendyol', 'Ödeme günü Salı', 'Bekleme 7 gün', 'Kaydırma Sonraki iş günü', 'Beklenen ₺38.420,00 1 hakediş'],
      ['N', 'PAZARYERİ N11', 'Ödeme günü Perşembe', 'Bekleme 7 gün', 'Kaydırma Sonraki hafta', 'Beklenen ₺4.745,00 2 hakediş'],
      ['H', 'PAZARYERİ Hepsiburada', 'Ödeme günü Çarşamba', 'Bekleme 14 gün', 'Kaydırma Sonraki iş günü', 'Beklenen ₺17.940,00 1 hakediş'],
      ['P', 'PAZARYERİ Pazarama', 'Ödeme günü Pazartesi', 'Bekleme 10 gün', 'Kaydırma Sonraki pazartesiye taşı', 'Beklenen ₺500,00 1 hakediş'],
    ]);
    expect(await rowsOf(session.page, '.record-ledger-row', ':scope > :not(.record-actions)')).toEqual([
      ['N', 'N11 27. hafta hakedişi', 'Beklenen tarih Bugün 12 Tem 2026', 'Kısmen ödendi', 'Kalan tahsilat ₺600,00 Kesinleşti'],
      ['N', 'N11 Dolar hakedişi', 'Beklenen tarih Bugün 12 Tem 2026', 'Bekliyor', 'Kalan tahsilat $100,00 Tahmini tarih'],
      ['P', 'Pazarama Pasif pazaryerinden', 'Beklenen tarih Bugün 12 Tem 2026', 'Bekliyor', 'Kalan tahsilat ₺500,00 Kesinleşti'],
      ['T', 'Trendyol 28. hafta hakedişi', 'Beklenen tarih 3 gün kaldı 15 Tem 2026', 'Bekliyor', 'Kalan tahsilat ₺38.420,00 Kesinleşti'],
      ['H', 'Hepsiburada Haziran sonu hakedişi', 'Beklenen tarih 10 gün kaldı 22 Tem 2026', 'Bekliyor', 'Kalan tahsilat ₺17.940,00 Kesinleşti'],
    ]);
  });

  it('leaves the inactive marketplace’s payout out of the calendar only', async () => {
    await showPage(session.page, 'Ödeme Takvimi');
    const items = await rowsOf(session.page, '[data-tour="calendar"] tbody tr', 'td:nth-child(2)');
    expect(items.flat().filter((item) => item.startsWith('N11') || item.startsWith('Pazarama'))).toEqual([
      'N11 27. hafta hakedişi',
      'N11 Dolar hakedişi',
    ]);
  });
});

describe('a long list', () => {
  const DEBTS = 400;
  function manyDebts(): AppState {
    const state = demoBusiness();
    const [template] = state.dealerDebts;
    state.dealerDebts = Array.from({ length: DEBTS }, (_, i) => ({ ...template, id: `debt-${i}`, description: `Alım ${i + 1}` }));
    return state;
  }

  // The debts are all overdue, so the dashboard's outgoing pane lists them too.
  it.each([
    ['Bayiler', '.dealer-debt-card'],
    ['Ödeme Takvimi', '[data-tour="calendar"] tbody tr'],
    ['Genel Bakış', '.flow-pane--out tbody tr'],
  ])('%s ends up with every row, in order, and offers no button for more', async (label, selector) => {
    await openBusiness(session.page, session.origin, manyDebts());
    if (label !== 'Genel Bakış') await showPage(session.page, label);
    const rows = session.page.locator(selector, { hasText: /Alım \d+/ });
    await expect.poll(() => rows.count(), { timeout: 10_000 }).toBe(DEBTS);
    expect(await rows.evaluateAll((all) => all.map((row) => row.textContent?.match(/Alım \d+/)?.[0]))).toEqual(
      Array.from({ length: DEBTS }, (_, i) => `Alım ${i + 1}`),
    );
    expect(await session.page.getByRole('button', { name: /daha göster/ }).count()).toBe(0);
  });

  it('takes the long page it leaves down out of sight and out of reach, then away', async () => {
    await openBusiness(session.page, session.origin, manyDebts());
    const rows = session.page.locator('.flow-pane--out tbody tr', { hasText: /Alım \d+/ });
    await expect.poll(() => rows.count(), { timeout: 10_000 }).toBe(DEBTS);
    // One frame after the click the dashboard is still being taken down behind the cards.
    const pages = await session.page.evaluate(async () => {
      [...document.querySelectorAll<HTMLElement>('.sidebar .nav-item')].find((b) => b.textContent?.includes('Kredi Kartları'))!.click();
      await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      return [...document.querySelector('main')!.children].map((page) => ({
        page: page.getAttribute('data-tour'),
        seen: page.checkVisibility({ visibilityProperty: true }),
        rowSeen: page.querySelector('tbody tr')?.checkVisibility() ?? null,
        focusable: [...page.querySelectorAll('button')].some((button) => {
          button.focus();
          return document.activeElement === button;
        }),
      }));
    });
    expect(pages).toEqual([
      { page: 'cards', seen: true, rowSeen: null, focusable: true },
      { page: 'dashboard', seen: false, rowSeen: false, focusable: false },
    ]);
    await expect.poll(() => session.page.locator('main > *').count()).toBe(1);
    expect(await session.page.locator('main > [data-tour="cards"]').count()).toBe(1);
  });

  it('answers a click while its rows are still arriving', async () => {
    await openBusiness(session.page, session.origin, manyDebts());
    await showPage(session.page, 'Bayiler');
    await session.page.getByRole('button', { name: 'ABC Tedarik borcunu düzenle' }).first().click();
    expect(await session.page.locator('.drawer .drawer-heading small').innerText()).toBe('ABC Tedarik');
    await expect.poll(() => session.page.locator('.dealer-debt-card').count(), { timeout: 10_000 }).toBe(DEBTS);
  });
});
