// The demo business's dashboard on 2026-07-12 in Istanbul. Every expected
// figure below is worked out by hand from the demo records:
//   out: ABC 18.000 (overdue since 10 Jul) + World 42.500 + Bonus 31.280−10.000
//        + 100 USD × 41,45 + Nova 8.750−2.000 + Axess 18.750 + 1.240 EUR × 48,20
//      = 18.000 + 42.500 + 21.280 + 4.145 + 6.750 + 18.750 + 59.768 = 171.193
//   in:  N11 24.680 + Trendyol 38.420 + Hepsiburada 17.940 = 81.040
//   net: 81.040 − 171.193 = −90.153
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openDashboard, storedText, withSessionPerTest } from './harness';

const session = withSessionPerTest(openDashboard);

const text = (selector: string) => session.page.locator(selector).innerText();
const texts = (selector: string) => session.page.locator(selector).allInnerTexts();

/** Each row as its cells' texts, white space folded. */
function rowsOf(selector: string, cells: string): Promise<string[][]> {
  return session.page
    .locator(selector)
    .evaluateAll((rows, cellSelector) =>
      rows.map((row) => [...row.querySelectorAll(cellSelector)].map((cell) => (cell as HTMLElement).innerText.replace(/\s+/g, ' ').trim())),
    cells);
}

const urgentRows = () => rowsOf('.urgent-row', ':scope > *');
const paneNames = (direction: 'in' | 'out') => texts(`.flow-pane--${direction} tbody td:nth-child(2) strong`);

describe('the dashboard of the demo business', () => {
  it('shows the figures, the urgent items, both panes and the cash flow of the next 30 days', async () => {
    expect(await text('.topbar-title span')).toBe('Genel Bakış');
    expect(await text('.topbar-title small')).toBe('12 Temmuz Pazar');
    expect(await text('.nav-item--active small')).toBe('1');
    expect(await session.page.locator('.period-control .active').innerText()).toBe('30 gün');

    expect(await text('.net-panel > strong')).toBe('-₺90.153,00');
    expect(await session.page.locator('.trend-pill').getAttribute('class')).toBe('trend-pill negative');
    expect(await text('.trend-pill')).toBe('30 günlük');
    expect(await text('.net-panel > p')).toBe('Beklenen çıkışlar girişlerin üzerinde.');
    expect(await texts('.net-breakdown strong')).toEqual(['₺81.040,00', '₺171.193,00']);

    expect(await rowsOf('.metric-ledger > div', 'small, strong, em')).toEqual([
      ['GECİKMİŞ ÖDEME', '₺18.000,00', '1 açık işlem'],
      ['KART DÖNEM BORCU', '₺82.530,00', '3 aktif kart'],
      ['TOPLAM BAYİ BORCU', '₺88.663,00', '3 aktif bayi'],
    ]);

    expect(await urgentRows()).toEqual([
      ['', 'ABC Tedarik Haziran ürün tedariği', '2 gün gecikti 10 Tem', '₺18.000,00', 'Ödendi'],
      ['', 'N11 27. hafta hakedişi', 'Bugün 12 Tem', '₺24.680,00', 'Tahsil edildi'],
      ['', 'World Business Yapı Kredi • 4821', 'Yarın 13 Tem', '₺42.500,00', 'Ödendi'],
    ]);
    expect(await session.page.locator('.urgent-row').evaluateAll((rows) => rows.map((row) => row.className))).toEqual([
      'urgent-row urgent-row--danger',
      'urgent-row urgent-row--warning',
      'urgent-row urgent-row--warning',
    ]);

    expect(await texts('.flow-pane-head')).toEqual(['GELEN PARA\n₺81.040,00\n3 işlem', 'GİDEN PARA\n₺171.193,00\n7 işlem']);
    expect(await paneNames('in')).toEqual(['N11', 'Trendyol', 'Hepsiburada']);
    expect(await paneNames('out')).toEqual([
      'ABC Tedarik', 'World Business', 'Bonus', 'Nova Lojistik', 'Nova Lojistik', 'Axess', 'Paket Atölyesi',
    ]);
    // Rows keep their own currency and carry their sign; an overdue day label is red.
    expect(await rowsOf('.flow-pane--out tbody tr', 'td')).toContainEqual([
      '2 gün kaldı 14 Tem', 'Nova Lojistik İthal navlun ödemesi', 'Manuel', 'Bekliyor', '−$100,00', 'Ödendi',
    ]);
    expect(await rowsOf('.flow-pane--out tbody tr', 'td').then((rows) => rows[2])).toEqual([
      '2 gün kaldı 14 Tem', 'Bonus Garanti BBVA • 1036', 'Manuel', 'Asgari ödendi', '−₺21.280,00', 'Ödendi',
    ]);
    expect(await session.page.locator('.flow-pane--out tbody tr').first().locator('td strong').first().getAttribute('class')).toBe('danger-text');
    expect(await session.page.locator('.flow-pane--out .status').first().getAttribute('class')).toBe('status status--overdue');

    expect(await rowsOf('.cash-flow-table tbody tr', 'td')).toEqual([
      ['10 Temmuz Cum', '+₺0,00', '−₺18.000,00', '-₺18.000,00'],
      ['12 Temmuz Paz', '+₺24.680,00', '−₺0,00', '₺24.680,00'],
      ['13 Temmuz Pzt', '+₺0,00', '−₺42.500,00', '-₺42.500,00'],
      ['14 Temmuz Sal', '+₺0,00', '−₺25.425,00', '-₺25.425,00'],
      ['15 Temmuz Çar', '+₺38.420,00', '−₺0,00', '₺38.420,00'],
      ['16 Temmuz Per', '+₺0,00', '−₺6.750,00', '-₺6.750,00'],
      ['20 Temmuz Pzt', '+₺0,00', '−₺18.750,00', '-₺18.750,00'],
      ['22 Temmuz Çar', '+₺17.940,00', '−₺0,00', '₺17.940,00'],
      ['24 Temmuz Cum', '+₺0,00', '−₺59.768,00', '-₺59.768,00'],
    ]);
    expect(await session.page.locator('.cash-flow-table tbody td:last-child').evaluateAll((cells) => cells.slice(0, 2).map((c) => c.className))).toEqual([
      'numeric danger-text',
      'numeric income-text',
    ]);
  });

  it('narrows everything to today with "Bugün": the overdue debt stays, tomorrow is not urgent', async () => {
    await session.page.getByRole('button', { name: 'Bugün', exact: true }).click();
    expect(await session.page.locator('.period-control .active').innerText()).toBe('Bugün');
    // in: N11 24.680; out: the overdue ABC debt 18.000; net +6.680.
    expect(await text('.net-panel > strong')).toBe('₺6.680,00');
    expect(await session.page.locator('.trend-pill').getAttribute('class')).toBe('trend-pill positive');
    expect(await text('.trend-pill')).toBe('Bugün');
    expect(await text('.net-panel > p')).toBe('Beklenen girişler ödemeleri karşılıyor.');
    expect(await texts('.urgent-copy strong')).toEqual(['ABC Tedarik', 'N11']);
    expect(await texts('.flow-pane-head em')).toEqual(['1 işlem', '1 işlem']);
    expect((await rowsOf('.cash-flow-table tbody tr', 'td')).map((row) => row[0])).toEqual(['10 Temmuz Cum', '12 Temmuz Paz']);
    // The card and dealer debts do not depend on the period.
    expect(await texts('.metric-ledger strong')).toEqual(['₺18.000,00', '₺82.530,00', '₺88.663,00']);
  });

  it('filters the panes to overdue items with "Gecikenler" and with "Tüm uyarılar", the figures unchanged', async () => {
    await session.page.getByRole('button', { name: 'Gecikenler' }).click();
    expect(await texts('.flow-pane-head em')).toEqual(['0 işlem', '1 işlem']);
    expect(await text('.flow-pane--in .empty-state')).toBe('Bu filtrede açık işlem yok\nFinans takviminiz şu an temiz görünüyor.');
    expect(await paneNames('out')).toEqual(['ABC Tedarik']);
    expect(await texts('.flow-pane-head strong')).toEqual(['₺0,00', '₺18.000,00']);
    expect(await text('.net-panel > strong')).toBe('-₺90.153,00');
    expect(await session.page.locator('.urgent-row').count()).toBe(3);

    await session.page.getByRole('button', { name: 'Tümü' }).click();
    expect(await texts('.flow-pane-head em')).toEqual(['3 işlem', '7 işlem']);
    await session.page.getByRole('button', { name: 'Tüm uyarılar' }).click();
    expect(await session.page.locator('.transaction-filters .active').innerText()).toBe('Gecikenler');
    expect(await texts('.flow-pane-head em')).toEqual(['0 işlem', '1 işlem']);
  });
});

describe('the period and filter', () => {
  it('start a custom range at today, follow its dates, and survive a visit to another page', async () => {
    await session.page.getByRole('button', { name: 'Özel', exact: true }).click();
    const range = session.page.getByRole('region', { name: 'Özel tarih aralığı' });
    expect(await range.locator('input').evaluateAll((inputs) => inputs.map((input) => (input as HTMLInputElement).value))).toEqual([
      '2026-07-12',
      '2026-07-12',
    ]);
    expect(await range.getByLabel('Bitiş').getAttribute('min')).toBe('2026-07-12');
    expect(await text('.trend-pill')).toBe('Özel aralık');
    expect(await text('.net-panel > strong')).toBe('₺6.680,00');

    // To 15 July: in N11 24.680 + Trendyol 38.420 = 63.100;
    // out ABC 18.000 + World 42.500 + Bonus 21.280 + 100 USD 4.145 = 85.925.
    await range.getByLabel('Bitiş').fill('2026-07-15');
    expect(await texts('.net-breakdown strong')).toEqual(['₺63.100,00', '₺85.925,00']);
    expect(await text('.net-panel > strong')).toBe('-₺22.825,00');
    await session.page.getByRole('button', { name: 'Gecikenler' }).click();

    await session.page.getByRole('button', { name: 'Bayiler' }).click();
    expect(await text('.topbar-title span')).toBe('Bayiler');
    expect(await text('main h1')).toBe('Bayiler');
    await session.page.getByRole('button', { name: 'Genel Bakış' }).click();
    expect(await session.page.locator('.period-control .active').innerText()).toBe('Özel');
    expect(await range.getByLabel('Bitiş').inputValue()).toBe('2026-07-15');
    expect(await session.page.locator('.transaction-filters .active').innerText()).toBe('Gecikenler');
  });
});

describe('quick completion', () => {
  const stored = async (p: Page) => JSON.parse((await storedText(p))!);
  const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

  it('collects a payout in one click, saves it, and undoes it within the toast', async () => {
    // A double click: the second click lands on the row that moves up into its place
    // and must not complete that one too.
    const before = await storedText(session.page);
    await session.page.locator('.urgent-row', { hasText: 'N11' }).getByRole('button', { name: 'Tahsil edildi' }).dblclick();

    await expect.poll(() => text('.toast')).toBe('İşlem tamamlandı ve yerel olarak kaydedildi.\nGeri al');
    // Undo is offered only while the toast shows (2800 ms): what follows reads the page and the
    // storage few enough times to leave the button there on a loaded machine.
    const state = await stored(session.page);
    expect(await texts('.net-breakdown strong')).toEqual(['₺56.360,00', '₺171.193,00']);
    expect(await texts('.urgent-copy strong')).toEqual(['ABC Tedarik', 'World Business']);
    await session.page.getByRole('button', { name: 'Geri al' }).click();

    const n11 = state.receivables.find((r: { id: string }) => r.id === 'recv-n11');
    expect(n11.collectedMinor).toBe(2_468_000);
    expect(n11.collections).toHaveLength(1);
    expect(n11.collections[0]).toMatchObject({ date: '2026-07-12', amountMinor: 2_468_000, note: 'Dashboard üzerinden tahsil edildi' });
    expect(n11.collections[0].id).toMatch(UUID);
    expect(state.statements.find((s: { id: string }) => s.id === 'stmt-world').payments).toEqual([]);
    await expect.poll(() => text('.toast')).toBe('Son işlem geri alındı.');
    expect(await storedText(session.page)).toBe(before);
    expect(await texts('.urgent-copy strong')).toEqual(['ABC Tedarik', 'N11', 'World Business']);
  });

  it('pays a dollar debt from its table row in dollars, and the overdue badge goes at zero', async () => {
    const row = session.page.locator('.flow-pane--out tbody tr', { hasText: 'İthal navlun ödemesi' });
    await row.hover();
    await row.getByRole('button', { name: 'Ödendi' }).click();
    await expect.poll(async () => (await stored(session.page)).dealerDebts.find((d: { id: string }) => d.id === 'debt-usd').payments).toMatchObject([
      { date: '2026-07-12', amountMinor: 10_000, note: 'Dashboard üzerinden ödendi' },
    ]);
    expect(await row.locator('.status').innerText()).toBe('Tamamlandı');
    expect(await row.locator('td.numeric').innerText()).toBe('−$0,00');
    expect(await row.getByRole('button').count()).toBe(0);

    expect(await text('.nav-item small')).toBe('1');
    await session.page.locator('.urgent-row', { hasText: 'ABC Tedarik' }).getByRole('button', { name: 'Ödendi' }).click();
    await expect.poll(() => session.page.locator('.nav-item small').count()).toBe(0);
    // Dealer debt: 88.663 − 4.145 (the dollar debt) − 18.000 (ABC).
    expect(await texts('.metric-ledger strong')).toEqual(['₺0,00', '₺82.530,00', '₺66.518,00']);
  });
});
