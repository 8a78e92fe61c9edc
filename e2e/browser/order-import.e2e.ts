// The order import end to end in Chromium: a generated order list picked
// through the drawer's file input, one rule changed, the preview and the
// blocked warning, the apply, the receivables in storage and on the
// marketplace page, and a second import of the same file that adds nothing.
//
// The list and its payout days are described in e2e/orderList.ts.
import { describe, expect, it } from 'vitest';
import { orderList } from '../orderList';
import { openDashboard, storedText, withSessionPerTest } from './harness';

const session = withSessionPerTest(openDashboard);

const drawer = () => session.page.getByRole('complementary', { name: 'Excel sipariş aktarımı' });
const texts = (selector: string) => drawer().locator(selector).allInnerTexts();
const ruleOf = (channel: string) => drawer().locator('.mapping-row').filter({ has: session.page.locator('.mapping-channel', { hasText: channel }) });

async function openImport(): Promise<void> {
  await session.page.getByRole('button', { name: 'Pazaryerleri' }).click();
  await session.page.getByRole('button', { name: "Excel'den aktar" }).click();
  await drawer().locator('input[type="file"]').setInputFiles({
    name: 'Sipariş Listesi.xlsx',
    mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
    buffer: orderList(),
  });
  await drawer().locator('.import-configure').waitFor();
}

async function stored() {
  return JSON.parse((await storedText(session.page)) ?? '{}');
}

describe('the order import', () => {
  it('imports an order list into estimated receivables, and a second time adds nothing', async () => {
    await openImport();
    expect(await texts('.import-summary-strip strong')).toEqual(['Sipariş Listesi.xlsx', '8', '₺4.200,49', '₺525,06']);
    expect(await texts('.mapping-channel')).toEqual(['T\nTrendyol\n4 sipariş', 'K\nKuzey Pazar\n4 sipariş']);
    expect(await texts('.import-section-title small')).toEqual(['2 kanal', '1 uyarı']);
    expect(await texts('.preview-table tbody td:first-child')).toEqual(['2', '3', '4', '5', '7', '8']);
    expect(await texts('.preview-table tbody tr:first-child td')).toEqual(['2', 'TY-1', 'Trendyol', '01 Tem 2026', '₺1.250,50']);
    expect(await texts('.preview-more')).toEqual(['+ 2 sipariş daha']);

    const kuzey = ruleOf('Kuzey Pazar');
    const apply = drawer().getByRole('button', { name: 'Tahmini tahsilatları aktar' });
    expect(await kuzey.getByLabel('Sistemdeki pazaryeri').inputValue()).toBe('new:kuzey pazar');
    await kuzey.getByLabel('Başlangıç tarihi').selectOption('deliveryDate');
    expect(await kuzey.locator('em').innerText()).toBe('3 satırda bu tarih boş');
    expect(await drawer().getByRole('alert').innerText()).toBe(
      '3 sipariş için seçilen başlangıç tarihi bulunamadı. Manuel tarih seçerek devam edin.',
    );
    expect(await apply.isDisabled()).toBe(true);
    // The manual start day takes a column of its own while it is shown.
    const columns = () => kuzey.evaluate((row) => getComputedStyle(row).gridTemplateColumns.split(' ').length);
    expect(await columns()).toBe(5);
    await kuzey.getByLabel('Başlangıç tarihi').selectOption('manual');
    expect(await columns()).toBe(6);
    await kuzey.getByLabel('Başlangıç tarihi').selectOption('orderDate');
    expect(await columns()).toBe(5);
    await kuzey.getByLabel('Ödeme günü').selectOption({ label: 'Cuma' });
    expect(await drawer().getByRole('alert').count()).toBe(0);

    await apply.click();
    // The toast comes with the last step, after the save, and goes 2800 ms later: it is awaited first.
    await session.page.getByText('8 sipariş tahmini tahsilatlara aktarıldı.').waitFor();
    await drawer().locator('.import-complete').waitFor();
    expect(await texts('.import-complete h3')).toEqual(['8 sipariş finans planına eklendi']);
    expect(await texts('.import-complete dd')).toEqual(['₺4.200,49', '0', '0']);

    const state = await stored();
    const kuzeyPazar = state.marketplaces.find((m: { name: string }) => m.name === 'Kuzey Pazar');
    expect(kuzeyPazar).toMatchObject({ active: true, paymentWeekday: 5, waitingDays: 7, shiftStrategy: 'next-business-day', origin: 'excel' });
    expect(state.importedOrders.map((o: { externalRef: string }) => o.externalRef)).toEqual(['TY-1', 'TY-2', 'KP-1', 'KP-2', 'TY-3', 'KP-3', 'TY-4', 'KP-4']);
    expect(state.importBatches).toMatchObject([{ fileName: 'Sipariş Listesi.xlsx', orderCount: 8, totalMinor: 420049 }]);
    const imported = state.receivables.filter((r: { source: string }) => r.source === 'excel');
    expect(imported.map((r: { marketplaceId: string; expectedDate: string; amountMinor: number; orderCount: number }) =>
      [r.marketplaceId === kuzeyPazar.id ? 'Kuzey Pazar' : r.marketplaceId, r.expectedDate, r.amountMinor, r.orderCount])).toEqual([
      ['market-trendyol', '2026-07-14', 215049, 3],
      ['Kuzey Pazar', '2026-07-17', 90000, 3],
      ['market-trendyol', '2026-07-21', 100000, 1],
      ['Kuzey Pazar', '2026-07-10', 15000, 1],
    ]);

    await drawer().getByRole('button', { name: 'Pazaryerlerine dön' }).click();
    expect(await drawer().count()).toBe(0);
    const ledger = await session.page.locator('.record-ledger-row', { hasText: 'Excel aktarımı' }).allInnerTexts();
    expect(ledger.map((row) => row.replace(/\s+/g, ' '))).toEqual(
      expect.arrayContaining([
        expect.stringMatching(/^K Kuzey Pazar 3 sipariş • Excel aktarımı .*17 Tem 2026 .*₺900,00 Tahmini tarih/),
        expect.stringMatching(/^T Trendyol 3 sipariş • Excel aktarımı .*14 Tem 2026 .*₺2\.150,49 Tahmini tarih/),
      ]),
    );
    expect(ledger).toHaveLength(4);

    await openImport();
    expect(await ruleOf('Kuzey Pazar').getByLabel('Ödeme günü').inputValue()).toBe('5');
    await drawer().getByRole('button', { name: 'Tahmini tahsilatları aktar' }).click();
    await session.page.getByText('0 sipariş tahmini tahsilatlara aktarıldı.').waitFor();
    await drawer().locator('.import-complete').waitFor();
    expect(await texts('.import-complete h3')).toEqual(['0 sipariş finans planına eklendi']);
    expect(await texts('.import-complete dd')).toEqual(['₺0,00', '8', '0']);
    const again = await stored();
    expect(again.importedOrders).toHaveLength(8);
    expect(again.importBatches).toHaveLength(1);
    expect(again.receivables).toHaveLength(state.receivables.length);
  });

  it('takes the waiting days typed as a person types them, keystroke by keystroke', async () => {
    await openImport();
    const days = ruleOf('Kuzey Pazar').getByLabel('Bekleme süresi');
    // Each text typed over the field's content, then the field left: what it shows then.
    for (const [typed, shown] of [
      ['-3', '0'],
      ['7.5', '7'],
      ['14', '14'],
      ['', '0'],
      ['-3', '0'],
    ]) {
      await days.click({ clickCount: 3 });
      await session.page.keyboard.press('Backspace');
      if (typed) await session.page.keyboard.type(typed);
      await session.page.keyboard.press('Tab');
      expect([typed, await days.inputValue()]).toEqual([typed, shown]);
    }
    await drawer().getByRole('button', { name: 'Tahmini tahsilatları aktar' }).click();
    await drawer().locator('.import-complete').waitFor();
    const kuzeyPazar = (await stored()).marketplaces.find((m: { name: string }) => m.name === 'Kuzey Pazar');
    expect(kuzeyPazar.waitingDays).toBe(0);
  });

  it('refuses a file that is not a workbook and stays on the first step', async () => {
    await session.page.getByRole('button', { name: 'Pazaryerleri' }).click();
    await session.page.getByRole('button', { name: "Excel'den aktar" }).click();
    const before = await storedText(session.page);
    await drawer().locator('input[type="file"]').setInputFiles({ name: 'liste.xlsx', mimeType: 'text/csv', buffer: Buffer.from('ID;Entegrasyon\n1;N11') });
    expect(await drawer().getByRole('alert').innerText()).toBe('Excel dosyası okunamadı: dosya bir .xlsx çalışma kitabı değil ya da bozuk.');
    expect(await drawer().getByRole('button', { name: 'Excel dosyası seç' }).isEnabled()).toBe(true);
    expect(await storedText(session.page)).toBe(before);
  });
});
