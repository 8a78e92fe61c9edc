// The way out of stored data that will not load: the stored text is first
// downloaded exactly as it is, then a backup is chosen, checked, shown and,
// once confirmed, stored in its place. A bad backup replaces nothing.
import { readFile } from 'node:fs/promises';
import { describe, expect, it } from 'vitest';
import { encodeBackup } from '../../ui/state/backup';
import { createDefaultState } from '../../ui/state/defaultState';
import type { AppState } from '../../ui/state/types';
import { newSession, STORAGE_KEY, storedText, withServedBrowser } from './harness';

const served = withServedBrowser();
const UNREADABLE = '{"schemaVersion":5,"cards":[{"id":"card-1","name":"Kendi kartım"';

describe('restoring a backup over stored data that will not load', () => {
  it('keeps the unreadable text in a file first, refuses a bad backup, then restores a good one', async () => {
    const { context, page } = await newSession(served.browser);
    await context.addInitScript(
      ([key, text]) => {
        if (!sessionStorage.getItem('prepared')) localStorage.setItem(key, text);
        sessionStorage.setItem('prepared', '1');
      },
      [STORAGE_KEY, UNREADABLE],
    );
    await page.goto(served.origin);
    await page.getByText('Kayıtlı veriler yüklenemedi.').waitFor();
    expect(await page.getByRole('button', { name: 'Yedek dosyası seç' }).count()).toBe(0);

    const download = page.waitForEvent('download');
    await page.getByRole('button', { name: 'Yedekten geri yükle' }).click();
    const copy = await download;
    expect(copy.suggestedFilename()).toBe('pelvar-guvenlik-2026-07-12.json');
    expect(await readFile((await copy.path())!, 'utf8')).toBe(UNREADABLE);

    const chooser = page.locator('.load-recovery input[type="file"]');
    await chooser.setInputFiles({ name: 'baska.json', mimeType: 'application/json', buffer: Buffer.from('{"format":"baska"}') });
    expect(await page.locator('.load-recovery .form-error').innerText()).toBe('Geçerli bir Pelvar yedeği seçin.');
    expect(await page.locator('.restore-confirm').count()).toBe(0);
    expect(await storedText(page)).toBe(UNREADABLE);

    const backup: AppState = createDefaultState();
    backup.holidays = [];
    backup.preferences = { onboardingCompleted: true, onboardingVersion: 1 };
    await chooser.setInputFiles({ name: 'pelvar-yedek-2026-07-01.json', mimeType: 'application/json', buffer: Buffer.from(encodeBackup(backup)) });
    const confirm = page.locator('.restore-confirm');
    expect((await confirm.locator('span').innerText()).replace(/\s+/g, ' ')).toBe(
      'pelvar-yedek-2026-07-01.json: 3 kart, 4 bayi borcu, 3 pazaryeri alacağı, 0 tatil günü.',
    );
    expect(await page.locator('.load-recovery .form-error').count()).toBe(0);
    await confirm.getByRole('button', { name: 'Vazgeç' }).click();
    expect(await storedText(page)).toBe(UNREADABLE);

    await chooser.setInputFiles({ name: 'pelvar-yedek-2026-07-01.json', mimeType: 'application/json', buffer: Buffer.from(encodeBackup(backup)) });
    await page.getByRole('button', { name: 'Geri yüklemeyi onayla' }).click();
    await page.locator('.dashboard-page').waitFor();
    expect(await page.locator('.toast > span').innerText()).toBe('Yedek başarıyla geri yüklendi.');
    expect(JSON.parse((await storedText(page))!)).toEqual(backup);

    await page.reload();
    await page.locator('.dashboard-page').waitFor();
    expect(await page.locator('.tour-layer').count()).toBe(0);
    await context.close();
  });

  it('gives the keyboard focus back to the file button when the restore is declined', async () => {
    const { context, page } = await newSession(served.browser);
    await context.addInitScript(([key, text]) => localStorage.setItem(key, text), [STORAGE_KEY, UNREADABLE]);
    await page.goto(served.origin);
    const download = page.waitForEvent('download');
    await page.getByRole('button', { name: 'Yedekten geri yükle' }).click();
    await download;
    const chooser = page.waitForEvent('filechooser');
    await page.getByRole('button', { name: 'Yedek dosyası seç' }).press('Enter');
    await (await chooser).setFiles({ name: 'yedek.json', mimeType: 'application/json', buffer: Buffer.from(encodeBackup(createDefaultState())) });
    await page.locator('.restore-confirm').getByRole('button', { name: 'Vazgeç' }).press('Enter');
    await expect.poll(() => page.evaluate(() => (document.activeElement as HTMLElement | null)?.innerText.trim())).toBe('Yedek dosyası seç');
    await context.close();
  });
});
