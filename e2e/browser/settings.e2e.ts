// The settings page in a plain browser: rates committed when a field is left,
// the holiday list kept through its form, the demo records cleared and made
// again, the tour restarted, and a backup downloaded and restored through the
// page's own file chooser with the safety copy downloaded first.
import { readFile } from 'node:fs/promises';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { encodeBackup } from '../../ui/state/backup';
import type { AppState } from '../../ui/state/types';
import { openDashboard, storedText, withSessionPerTest } from './harness';

/** Each test starts on the settings page, reached from the dashboard through the sidebar. */
async function openSettings(page: Page, origin: string): Promise<void> {
  await openDashboard(page, origin);
  await page.getByRole('button', { name: 'Ayarlar', exact: true }).click();
  await page.locator('.settings-page').waitFor();
}

const session = withSessionPerTest(openSettings);

const stored = async (): Promise<AppState> => JSON.parse((await storedText(session.page))!);
const toast = () => session.page.locator('.toast > span').innerText();
/**
 * Waits for the toast to say `text`. A toast comes after its save has stored the payload and goes
 * 2800 ms later, so a test reads it first, right after the action, before anything slower.
 */
const toastSays = (text: string) => expect.poll(toast).toBe(text);
const errorLine = (block: string) => session.page.locator(`${block} .form-error`);
const button = (name: string) => session.page.getByRole('button', { name, exact: true });

/** Waits until the stored payload satisfies the check, and gives it. */
async function storedWhen(check: (state: AppState) => boolean): Promise<AppState> {
  await expect.poll(async () => check(await stored())).toBe(true);
  return stored();
}

describe('the settings page', () => {
  it('shows its heading and its four blocks in order', async () => {
    expect(await session.page.locator('.topbar-title span').innerText()).toBe('Ayarlar');
    expect(await session.page.locator('.settings-page h1').innerText()).toBe('Ayarlar');
    expect(await session.page.locator('.settings-block h2').allInnerTexts()).toEqual([
      'Başlangıç rehberi ve örnek veriler',
      'Manuel döviz kurları',
      'Tatil ve kapalı günler',
      'Yedekleme ve geri yükleme',
    ]);
    expect(await session.page.getByLabel('USD/TL').inputValue()).toBe('41.45');
    expect(await session.page.getByLabel('EUR/TL').inputValue()).toBe('48.20');
  });

  it('stores a rate when its field is left and refuses one that is not above zero', async () => {
    const usd = session.page.getByLabel('USD/TL');
    const cases: Array<[string, number | string]> = [
      ['41,5', 4150],
      ['0', 'Kur sıfırdan büyük olmalıdır.'],
      ['1.234,56', 123456],
      ['', 'Kur sıfırdan büyük olmalıdır.'],
      ['-3', 'Kur sıfırdan büyük olmalıdır.'],
      ['41.455', 4146],
    ];
    for (const [typed, outcome] of cases) {
      const before = await storedText(session.page);
      // The same text shown again does not restart the toast: the earlier one goes first, so the
      // toast read below is this rate's own.
      if (typeof outcome === 'number') await session.page.locator('.toast').waitFor({ state: 'detached' });
      await usd.fill(typed);
      await usd.blur();
      if (typeof outcome === 'string') {
        expect(await errorLine('.rate-panel').innerText(), typed).toBe(outcome);
        expect(await usd.inputValue(), typed).toBe(typed);
        expect(await storedText(session.page), typed).toBe(before);
      } else {
        await toastSays('USD/TL kuru güncellendi.');
        const state = await storedWhen((s) => s.exchangeRates.USD.minorRate === outcome);
        expect(state.exchangeRates.USD.updatedAt.slice(0, 10), typed).toBe('2026-07-12');
        expect(await errorLine('.rate-panel').count(), typed).toBe(0);
      }
    }
    expect((await stored()).exchangeRates.EUR.minorRate).toBe(4820);
  });

  it('stores an untouched rate again with a new time when its field is left', async () => {
    const before = (await stored()).exchangeRates.EUR;
    await session.page.getByLabel('EUR/TL').focus();
    await session.page.getByLabel('EUR/TL').blur();
    await toastSays('EUR/TL kuru güncellendi.');
    const after = await storedWhen((s) => s.exchangeRates.EUR.updatedAt !== before.updatedAt);
    expect(after.exchangeRates.EUR.minorRate).toBe(before.minorRate);
    expect(await session.page.locator('.rate-grid em').nth(1).innerText()).toBe('Güncelleme: 12 Tem 2026');
    await button('Geri al').click();
    await storedWhen((s) => s.exchangeRates.EUR.updatedAt === before.updatedAt);
  });

  it('adds, refuses a second entry of the same day, changes and deletes a holiday', async () => {
    const rows = () => session.page.locator('.holiday-list > li').allInnerTexts();
    const count = (await stored()).holidays.length;
    const form = session.page.locator('.holiday-form');

    await button('Kapalı gün ekle').click();
    await form.getByLabel('Tarih').fill('2026-10-30');
    await form.getByLabel('Tatil / kapalı gün adı').fill('Depo sayımı');
    await button('Günü ekle').click();
    await toastSays('Kapalı gün tarih motoruna eklendi.');
    let state = await storedWhen((s) => s.holidays.length === count + 1);
    const added = state.holidays.find((h) => h.date === '2026-10-30')!;
    expect(added).toMatchObject({ name: 'Depo sayımı', kind: 'custom' });
    expect(await form.count()).toBe(0);
    expect((await rows()).map((row) => row.replace(/\s+/g, ' ').trim())).toContain('30 Ekim Depo sayımı Özel gün');
    expect(await session.page.locator('.holiday-toolbar span').innerText()).toBe(`${count + 1} kayıt`);

    await button('Kapalı gün ekle').click();
    await form.getByLabel('Tarih').fill('2026-10-30');
    await form.getByLabel('Tatil / kapalı gün adı').fill('Yine sayım');
    await button('Günü ekle').click();
    expect(await errorLine('.holiday-form').innerText()).toBe('Bu tarih zaten tatil listesinde.');
    expect(await form.getByLabel('Tatil / kapalı gün adı').inputValue()).toBe('Yine sayım');
    expect((await stored()).holidays).toHaveLength(count + 1);

    await session.page.getByRole('button', { name: 'Depo sayımı kaydını düzenle' }).click();
    expect(await errorLine('.holiday-form').count()).toBe(0);
    expect(await form.getByLabel('Tatil / kapalı gün adı').inputValue()).toBe('Depo sayımı');
    await form.getByLabel('Tatil / kapalı gün adı').fill('Yıllık sayım');
    await form.getByLabel('Tür').selectOption('official');
    await button('Değişiklikleri kaydet').click();
    await toastSays('Tatil kaydı güncellendi.');
    state = await storedWhen((s) => s.holidays.some((h) => h.name === 'Yıllık sayım'));
    expect(state.holidays.find((h) => h.id === added.id)).toEqual({ ...added, name: 'Yıllık sayım', kind: 'official' });

    await session.page.getByRole('button', { name: 'Yıllık sayım kaydını düzenle' }).click();
    await session.page.getByRole('button', { name: 'Yıllık sayım kaydını sil' }).click();
    await toastSays('Tatil kaydı silindi.');
    state = await storedWhen((s) => s.holidays.length === count);
    expect(state.holidays.some((h) => h.id === added.id)).toBe(false);
    expect(await form.count()).toBe(0);
  });

  it('clears the demo records after the confirmation and makes them again', async () => {
    const status = session.page.locator('.demo-status');
    expect(await status.getAttribute('class')).toBe('demo-status demo-status--active');
    expect(await status.locator('strong').innerText()).toBe('Örnek veriler açık');

    await button('Örnek verileri temizle').click();
    await button('Vazgeç').click();
    expect(await session.page.locator('.inline-confirm').count()).toBe(0);
    await button('Örnek verileri temizle').click();
    expect(await session.page.locator('.inline-confirm[role="alert"] strong').innerText()).toBe('Yalnızca örnek kayıtlar silinecek.');
    await button('Örnek verileri sil').click();
    await toastSays('Örnek veriler temizlendi. Kendi kayıtlarınız korundu.');
    const origins = (s: AppState) => [...s.cards, ...s.statements, ...s.dealerDebts, ...s.receivables].map((r) => r.origin);
    await storedWhen((s) => !origins(s).includes('demo'));
    expect(await session.page.locator('.inline-confirm').count()).toBe(0);
    expect(await status.getAttribute('class')).toBe('demo-status');
    expect(await status.locator('strong').innerText()).toBe('Örnek veriler temizlendi');

    await button('Örnek verileri yeniden oluştur').click();
    await toastSays('Örnek veriler yeniden oluşturuldu.');
    await storedWhen((s) => origins(s).includes('demo'));
    expect(await status.locator('strong').innerText()).toBe('Örnek veriler açık');
  });

  it('restarts the tour: the flag stored exactly, the tour at its first step over the settings page', async () => {
    await button('Rehberi yeniden başlat').click();
    await expect.poll(async () => JSON.stringify((await stored()).preferences)).toBe('{"onboardingCompleted":false,"onboardingVersion":1}');
    expect(await session.page.locator('#tour-title').innerText()).toBe('Finans takibiniz artık tek yerde');
    expect(await session.page.locator('.settings-page').count()).toBe(1);
    expect(await session.page.locator('.toast').count()).toBe(0);
  });

  it('downloads a backup and restores one after downloading the safety copy', async () => {
    const download = session.page.waitForEvent('download');
    await button('Yedek oluştur').click();
    const backup = await download;
    expect(backup.suggestedFilename()).toBe('pelvar-yedek-2026-07-12.json');
    const before = await stored();
    expect(JSON.parse(await readFile((await backup.path())!, 'utf8'))).toMatchObject({ format: 'pelvar-backup', state: before });

    const chooser = session.page.locator('.backup-actions input[type="file"]');
    await chooser.setInputFiles({ name: 'bozuk.json', mimeType: 'application/json', buffer: Buffer.from('{"format":') });
    expect(await errorLine('.backup-panel').innerText()).toBe('Yedek dosyası okunamadı. Dosya bozuk veya JSON biçiminde değil.');
    expect(await session.page.locator('.restore-confirm').count()).toBe(0);

    const other = structuredClone(before);
    other.holidays = [{ id: 'holiday-yedek', date: '2027-01-01', name: 'Yılbaşı', kind: 'official' }];
    other.preferences = { onboardingCompleted: true, onboardingVersion: 1 };
    await chooser.setInputFiles({ name: 'eski-yedek.json', mimeType: 'application/json', buffer: Buffer.from(encodeBackup(other)) });
    // The file is read before it is checked: the confirmation is what says the check is done.
    expect(await session.page.locator('.restore-confirm b').innerText()).toBe('eski-yedek.json');
    expect(await errorLine('.backup-panel').count()).toBe(0);
    expect(await storedText(session.page)).toBe(JSON.stringify(before));

    const safety = session.page.waitForEvent('download');
    await button('Geri yüklemeyi onayla').click();
    const copy = await safety;
    expect(copy.suggestedFilename()).toBe('pelvar-guvenlik-2026-07-12.json');
    await toastSays('Yedek başarıyla geri yüklendi. Önceki verinin güvenlik kopyası oluşturuldu.');
    await storedWhen((s) => s.holidays[0]?.id === 'holiday-yedek');
    expect(await session.page.locator('.restore-confirm').count()).toBe(0);
    expect(JSON.parse(await readFile((await copy.path())!, 'utf8')).state).toEqual(before);

    await button('Geri al').click();
    await storedWhen((s) => JSON.stringify(s) === JSON.stringify(before));
  });

  it('forgets its open form, confirmation and error lines when another page is shown', async () => {
    await button('Kapalı gün ekle').click();
    await button('Örnek verileri temizle').click();
    await session.page.getByLabel('USD/TL').fill('0');
    await session.page.getByLabel('USD/TL').blur();
    await session.page.getByRole('button', { name: 'Genel Bakış' }).click();
    await session.page.getByRole('button', { name: 'Ayarlar', exact: true }).click();
    expect(await session.page.locator('.settings-page .holiday-form, .settings-page .inline-confirm, .settings-page .form-error').count()).toBe(0);
    expect(await session.page.getByLabel('USD/TL').inputValue()).toBe('41.45');
  });
});
