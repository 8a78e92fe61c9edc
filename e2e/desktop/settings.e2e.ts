// A backup taken from the settings page through the save dialog, and restored through the open
// dialog: the restore asks for the safety copy first, and a declined safety copy replaces nothing.
// The test build answers the dialogs from a script.
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { decodeBackup } from '../../ui/state/backup';
import type { AppState } from '../../ui/state/types';
import { databasePath, storedRow, waitForDashboard } from './app-data';
import { startDesktopSessions, type DesktopSessions, type SessionHost } from './desktop-host';

/** Presses the button whose text or accessible label is `name`. */
const press = (host: SessionHost, name: string) =>
  host.run(
    `const button = [...document.querySelectorAll('button')]
       .find((b) => b.textContent.trim() === args[0] || b.getAttribute('aria-label') === args[0]);
     if (!button) throw new Error('no button ' + args[0]);
     button.click();`,
    name,
  );

/** Waits until the selector finds an element, and gives its text. */
const textOf = (host: SessionHost, selector: string) =>
  host.run<string>(
    `while (!document.querySelector(args[0])) await new Promise((resolve) => setTimeout(resolve, 50));
     return document.querySelector(args[0]).textContent;`,
    selector,
  );

describe('backup and restore from the settings page', () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'pelvar-settings-'));
  let sessions: DesktopSessions;

  beforeAll(async () => {
    sessions = await startDesktopSessions();
  });

  afterAll(async () => {
    await sessions?.stop();
    rmSync(folder, { recursive: true, force: true });
  });

  it('writes a backup, and restores it only after the safety copy of the current data is saved', async () => {
    const backupFile = path.join(folder, 'pelvar-yedek-2026-07-12.json');
    const safetyFile = path.join(folder, 'pelvar-guvenlik-2026-07-12.json');
    // The backup's save dialog, the restore's open dialog, a cancelled safety copy, then a saved one.
    const answers = [backupFile, backupFile, 'null', safetyFile].join('\n');
    const host = await sessions.start({ env: { PELVAR_TEST_DIALOG_ANSWERS: answers } });
    const stored = () => JSON.parse(storedRow(databasePath(host.dataHome))!.payload) as AppState;
    try {
      await waitForDashboard(host);
      await press(host, 'Ayarlar');
      await textOf(host, '.settings-page h1');
      const original = stored();

      await press(host, 'Yedek oluştur');
      await expect.poll(() => existsSync(backupFile)).toBe(true);
      expect(decodeBackup(readFileSync(backupFile, 'utf8'))).toEqual(original);

      await press(host, 'Örnek verileri temizle');
      await press(host, 'Örnek verileri sil');
      await expect.poll(() => stored().receivables.length).toBeLessThan(original.receivables.length);
      const cleared = stored();

      await press(host, 'Yedekten dön');
      expect(await textOf(host, '.restore-confirm b')).toBe('pelvar-yedek-2026-07-12.json');
      await press(host, 'Geri yüklemeyi onayla');
      expect(await textOf(host, '.backup-panel .form-error')).toBe('Güvenlik yedeği kaydedilmediği için geri yükleme iptal edildi.');
      expect(stored()).toEqual(cleared);
      expect(existsSync(safetyFile)).toBe(false);

      await press(host, 'Geri yüklemeyi onayla');
      await expect.poll(() => stored()).toEqual(original);
      expect(decodeBackup(readFileSync(safetyFile, 'utf8'))).toEqual(cleared);
      expect(await host.run<boolean>(`return !document.querySelector('.restore-confirm');`)).toBe(true);
    } finally {
      await host.stop();
    }
  });
});
