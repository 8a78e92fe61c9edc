// A backup taken from the settings page through the save dialog, and restored through the open
// dialog: the restore asks for the safety copy first, and a declined safety copy replaces nothing.
// The test build answers the dialogs from a script.
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';

import { decodeBackup } from '../../ui/state/backup';
import { storedState, textOf, waitForDashboard } from './app-data';
import { withDesktopSessions, type SessionHost } from './desktop-host';

/** Presses the button whose text or accessible label is `name`. */
const press = (host: SessionHost, name: string) =>
  host.run(
    `const button = [...document.querySelectorAll('button')]
       .find((b) => b.textContent.trim() === args[0] || b.getAttribute('aria-label') === args[0]);
     if (!button) throw new Error('no button ' + args[0]);
     button.click();`,
    name,
  );

describe('backup and restore from the settings page', () => {
  const desktop = withDesktopSessions();

  it('writes a backup, and restores it only after the safety copy of the current data is saved', async () => {
    const backupFile = path.join(desktop.folder, 'pelvar-yedek-2026-07-12.json');
    const safetyFile = path.join(desktop.folder, 'pelvar-guvenlik-2026-07-12.json');
    // The backup's save dialog, the restore's open dialog, a cancelled safety copy, then a saved one.
    const answers = [backupFile, backupFile, 'null', safetyFile].join('\n');
    await desktop.withHost({ env: { PELVAR_TEST_DIALOG_ANSWERS: answers } }, async (host) => {
      const stored = () => storedState(host);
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
      // The database holds the row before the page hears that the save is done and closes the confirmation.
      await expect.poll(() => host.run<boolean>(`return !document.querySelector('.restore-confirm');`)).toBe(true);
    });
  });
});
