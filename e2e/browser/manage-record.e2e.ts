// The manage drawer over the demo business on 2026-07-12, opened from the
// record pages' action buttons: edits, a payment with its history, a
// collection, deletions behind their confirmation, and saves the store refuses.
import { describe, expect, it } from 'vitest';
import type { AppState } from '../../ui/state/types';
import { openDashboard, refuseSaving, storedText, withSessionPerTest } from './harness';

const session = withSessionPerTest(openDashboard);

const drawer = (title: string) => session.page.getByRole('complementary', { name: title });
const stored = async () => JSON.parse((await storedText(session.page))!) as AppState;
const debt = (state: AppState, id: string) => state.dealerDebts.find((candidate) => candidate.id === id);

async function press(pageName: string, action: string, within?: string) {
  await session.page.getByRole('navigation', { name: 'Ana menü' }).getByRole('button', { name: pageName }).click();
  const scope = within ? session.page.locator('article').filter({ hasText: within }) : session.page;
  await scope.getByRole('button', { name: action, exact: true }).click();
}

async function saveAndClose(title: string, button: string) {
  await drawer(title).getByRole('button', { name: button }).click();
  await drawer(title).waitFor({ state: 'detached' });
}

const values = (title: string, names: string[]) =>
  Promise.all(names.map((name) => drawer(title).getByLabel(name, { exact: true }).inputValue()));

describe('the manage drawer', () => {
  it('edits the debt whose button was pressed, with its dealer, and keeps the entry rate when the field is cleared', async () => {
    await press('Bayiler', 'Nova Lojistik borcunu düzenle', 'İthal navlun ödemesi');
    const title = 'Bayi borcunu düzenle';
    expect(await drawer(title).locator('.drawer-heading small').innerText()).toBe('Nova Lojistik');
    expect(await values(title, ['Bayi adı', 'Borç tutarı', 'Para birimi', 'Alım günü kuru', 'Vade (gün)', 'Açıklama'])).toEqual([
      'Nova Lojistik', '100.00', 'USD', '30.00', '30', 'İthal navlun ödemesi',
    ]);
    expect(await drawer(title).locator('.drawer-info').innerText()).toBe(
      'Vade tarihi: 14 Tem 2026 · Bayilerde hafta sonu/tatil kaydırması yapılmaz.',
    );

    await drawer(title).getByLabel('Alım günü kuru').fill('');
    await drawer(title).getByLabel('Borç tutarı').fill('150,00');
    await drawer(title).getByLabel('Vade (gün)').fill('40');
    await drawer(title).getByLabel('Bayi notu').fill('Navlun');
    await saveAndClose(title, 'Değişiklikleri kaydet');
    expect(await session.page.locator('.toast').innerText()).toContain('Finans kaydı güncellendi.');

    const state = await stored();
    expect(debt(state, 'debt-usd')).toMatchObject({ amountMinor: 15_000, termDays: 40, dueDate: '2026-07-24', entryRateMinor: 3_000 });
    expect(debt(state, 'debt-nova')).toMatchObject({ amountMinor: 875_000, termDays: 15 });
    expect(state.dealers.find((dealer) => dealer.id === 'dealer-nova')).toMatchObject({ note: 'Navlun' });
  });

  it('edits a card with its newest statement, and a card without statements with the notice in their place', async () => {
    const title = 'Kart kaydını düzenle';
    await press('Kredi Kartları', 'World Business kaydını düzenle');
    const names = ['Banka', 'Kart adı', 'Son dört hane', 'Kart limiti', 'Hesap kesim günü', 'Son ödeme günü'];
    const statementNames = ['Hesap kesim tarihi', 'Son ödeme tarihi', 'Ekstre tutarı', 'Güncel borç', 'Asgari ödeme'];
    expect(await values(title, [...names, ...statementNames])).toEqual([
      'Yapı Kredi', 'World Business', '4821', '180000.00', '28', '8',
      '2026-06-28', '2026-07-13', '42500.00', '48940.00', '8500.00',
    ]);
    await drawer(title).getByLabel('Güncel borç').fill('50.000,00');
    await drawer(title).getByLabel('Kart aktif').uncheck();
    await saveAndClose(title, 'Değişiklikleri kaydet');
    let state = await stored();
    expect(state.cards.find((card) => card.id === 'card-world')).toMatchObject({ active: false, limitMinor: 18_000_000 });
    expect(state.statements.find((statement) => statement.id === 'stmt-world')).toMatchObject({
      statementMinor: 4_250_000, currentMinor: 5_000_000, minimumMinor: 850_000,
    });

    // Axess without its only statement.
    state.statements = state.statements.filter((statement) => statement.cardId !== 'card-axess');
    await session.page.evaluate((text) => localStorage.setItem('pelvar:v1', text), JSON.stringify(state));
    await session.page.reload();
    await press('Kredi Kartları', 'Axess kaydını düzenle');
    expect(await drawer(title).locator('.drawer-info').innerText()).toBe(
      'Bu karta henüz ekstre eklenmedi. “Yeni kayıt” menüsünden kart dönemi oluşturabilirsiniz.',
    );
    expect(await drawer(title).getByLabel('Ekstre tutarı').count()).toBe(0);
    await drawer(title).getByLabel('Kart limiti').fill('100000');
    await saveAndClose(title, 'Değişiklikleri kaydet');
    const after = await stored();
    expect(after.cards.find((card) => card.id === 'card-axess')).toMatchObject({ limitMinor: 10_000_000 });
    expect(after.statements).toEqual(state.statements);
  });

  it('opens a receivable stored without a certainty as confirmed, and an unchanged save keeps every amount', async () => {
    await press('Pazaryerleri', 'N11 tahsilatını düzenle');
    const title = 'Tahsilatı düzenle';
    expect(await values(title, ['Pazaryeri adı', 'Haftalık ödeme günü', 'Beklenen tahsilat', 'Tarih kesinliği'])).toEqual([
      'N11', '4', '24680.00', 'confirmed',
    ]);
    await saveAndClose(title, 'Değişiklikleri kaydet');
    const n11 = (await stored()).receivables.find((receivable) => receivable.id === 'recv-n11');
    expect(n11).toMatchObject({ amountMinor: 2_468_000, certainty: 'confirmed', expectedDate: '2026-07-12' });
  });

  it('pays a card statement: the remaining amount, a refusal, and the history latest first', async () => {
    await press('Kredi Kartları', 'Bonus için ödeme ekle');
    const title = 'Ödeme ekle';
    const payment = drawer(title);
    expect(await payment.locator('.balance-summary').innerText()).toBe('KALAN ÖDEME\n₺21.280,00');
    expect(await session.page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('Ödeme tutarı');

    const before = await storedText(session.page);
    await payment.getByLabel('Ödeme tutarı').fill('21.280,01');
    await payment.getByRole('button', { name: 'Ödemeyi kaydet' }).click();
    expect(await payment.getByRole('alert').innerText()).toBe('Kalan tutardan fazla ödeme veya tahsilat girilemez.');
    expect(await storedText(session.page)).toBe(before);

    await payment.getByLabel('Ödeme tutarı').fill('5.000,00');
    await payment.getByLabel('Ödeme tarihi').fill('2026-07-11');
    await payment.getByLabel('Not (isteğe bağlı)').fill('Havale');
    await saveAndClose(title, 'Ödemeyi kaydet');
    expect(await session.page.locator('.toast').innerText()).toContain('Ödeme kaydedildi.');

    await press('Kredi Kartları', 'Bonus için ödeme ekle');
    expect(await payment.locator('.balance-summary strong').innerText()).toBe('₺16.280,00');
    const history = payment.getByRole('region', { name: 'Ödeme geçmişi' });
    expect(await history.locator('header small').innerText()).toBe('2 hareket');
    expect((await history.locator('li').allInnerTexts()).map((row) => row.replace(/\s+/g, ' '))).toEqual([
      '₺5.000,00 Havale 11 Temmuz 2026',
      '₺10.000,00 Kısmi ödeme 10 Temmuz 2026',
    ]);
    expect(await history.locator('time').first().getAttribute('datetime')).toBe('2026-07-11');
    const bonus = (await stored()).statements.find((statement) => statement.id === 'stmt-bonus')!;
    expect(bonus.payments.at(-1)).toMatchObject({ date: '2026-07-11', amountMinor: 500_000, note: 'Havale' });
  });

  it('collects on a receivable without a note field', async () => {
    await press('Pazaryerleri', 'N11 için tahsilat ekle');
    const title = 'Tahsilat ekle';
    expect(await drawer(title).locator('.balance-summary').innerText()).toBe('KALAN TAHSİLAT\n₺24.680,00');
    const history = (await drawer(title).locator('.payment-history').innerText()).replace(/\s+/g, ' ');
    expect(history).toBe('Tahsilat geçmişi 0 hareket Henüz ödeme hareketi yok.');
    expect(await drawer(title).getByLabel('Not (isteğe bağlı)').count()).toBe(0);
    await drawer(title).getByLabel('Tahsilat tutarı').fill('4680');
    await saveAndClose(title, 'Tahsilatı kaydet');
    expect(await session.page.locator('.toast').innerText()).toContain('Tahsilat kaydedildi.');
    const n11 = (await stored()).receivables.find((receivable) => receivable.id === 'recv-n11')!;
    expect(n11.collectedMinor).toBe(468_000);
    expect(n11.collections).toEqual([{ id: expect.any(String), date: '2026-07-12', amountMinor: 468_000 }]);
  });

  it('deletes only after the confirmation: a debt without its dealer, a card period without its card', async () => {
    await press('Bayiler', 'ABC Tedarik borcunu sil');
    const title = 'Bayi borcunu sil';
    expect(await drawer(title).getByRole('heading', { level: 3 }).innerText()).toBe('ABC Tedarik silinsin mi?');
    await drawer(title).getByRole('button', { name: 'Vazgeç' }).click();
    expect(debt(await stored(), 'debt-abc')).toBeDefined();

    await press('Bayiler', 'ABC Tedarik borcunu sil');
    await saveAndClose(title, 'Borcu sil');
    expect(await session.page.locator('.toast').innerText()).toContain('Finans kaydı silindi.');
    let state = await stored();
    expect(debt(state, 'debt-abc')).toBeUndefined();
    expect(state.dealers.map((dealer) => dealer.id)).toContain('dealer-abc');

    await press('Kredi Kartları', 'World Business güncel dönemini sil');
    expect(await drawer('Kart dönemini sil').locator('.delete-record-panel > p').innerText()).toBe(
      'Yalnızca seçilen ekstre ve bu dönemin ödeme geçmişi silinecek. Kart ve diğer dönemler korunacak.',
    );
    await saveAndClose('Kart dönemini sil', 'Yalnızca bu dönemi sil');
    state = await stored();
    expect(state.statements.map((statement) => statement.id)).not.toContain('stmt-world');
    expect(state.cards.map((card) => card.id)).toContain('card-world');
  });

  // A stray fifth digit typed into the year of a date field makes a year the platform's field
  // takes but no day has: the form must stop there, as for an empty field, before anything runs.
  it.each([
    { page: 'Bayiler', action: 'ABC Tedarik için ödeme ekle', title: 'Ödeme ekle', field: 'Ödeme tarihi', button: 'Ödemeyi kaydet' },
    { page: 'Bayiler', action: 'ABC Tedarik borcunu düzenle', title: 'Bayi borcunu düzenle', field: 'Borç tarihi', button: 'Değişiklikleri kaydet' },
    { page: 'Kredi Kartları', action: 'World Business kaydını düzenle', title: 'Kart kaydını düzenle', field: 'Son ödeme tarihi', button: 'Değişiklikleri kaydet' },
    { page: 'Pazaryerleri', action: 'N11 tahsilatını düzenle', title: 'Tahsilatı düzenle', field: 'Beklenen tarih', button: 'Değişiklikleri kaydet' },
  ])('does not take a year of five digits in $field', async ({ page, action, title, field, button }) => {
    await press(page, action);
    if (title === 'Ödeme ekle') await drawer(title).getByLabel('Ödeme tutarı').fill('100');
    const before = await storedText(session.page);
    await drawer(title).getByLabel(field, { exact: true }).fill('20266-07-12');
    await drawer(title).getByRole('button', { name: button }).click();
    expect(await drawer(title).getByLabel(field, { exact: true }).evaluate((input: HTMLInputElement) => input.validity.valid)).toBe(false);
    expect(await drawer(title).getByRole('alert').count()).toBe(0);
    expect(await storedText(session.page)).toBe(before);
  });

  it.each([
    { action: 'ABC Tedarik için ödeme ekle', title: 'Ödeme ekle', button: 'Ödemeyi kaydet', message: 'İşlem kaydedilemedi.' },
    { action: 'ABC Tedarik borcunu sil', title: 'Bayi borcunu sil', button: 'Borcu sil', message: 'Kayıt silinemedi.' },
  ])('stores $button once however often it is pressed after the store refused', async ({ action, title, button, message }) => {
    await press('Bayiler', action);
    if (title === 'Ödeme ekle') await drawer(title).getByLabel('Ödeme tutarı').fill('1000');
    const allowSaving = await refuseSaving(session.page);
    for (const attempt of [1, 2]) {
      await drawer(title).getByRole('button', { name: button }).click();
      expect(await drawer(title).getByRole('alert').innerText(), `press ${attempt}`).toBe(message);
    }
    // The panel stays: after a payment with the entry it made, after a deletion with the record it removed.
    if (title === 'Ödeme ekle') expect(await drawer(title).locator('.balance-summary strong').innerText()).toBe('₺17.000,00');
    else expect(await drawer(title).getByRole('heading', { level: 3 }).innerText()).toBe('ABC Tedarik silinsin mi?');

    await allowSaving();
    await saveAndClose(title, button);
    const abc = debt(await stored(), 'debt-abc');
    if (title === 'Ödeme ekle') expect(abc?.payments).toEqual([{ id: expect.any(String), date: '2026-07-12', amountMinor: 100_000 }]);
    else expect(abc).toBeUndefined();
    expect((await stored()).dealerDebts).toHaveLength(title === 'Ödeme ekle' ? 4 : 3);
  });
});
