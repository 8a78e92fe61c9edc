// The native services as the interface calls them over the bridge: a backup written through the
// save dialog and read back through the open dialog, files the user never picked refused, and
// only https addresses handed to the system browser. The test build answers the dialogs from a
// script and records opened addresses in a file instead of starting a browser.
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';

import { decodeBackup, encodeBackup } from '../../ui/state/backup';
import { databasePath, storedRow, storedState, waitForDashboard } from './app-data';
import { withDesktopSessions, type SessionHost } from './desktop-host';

const FILTERS = [{ name: 'Pelvar yedeği', extensions: ['json'] }];

/** Runs a bridge command in the page: its answer, or the text it was rejected with. */
function invoke(host: SessionHost, cmd: string, payload: unknown, headers?: Record<string, string>) {
  return host.run<{ value?: unknown; rejected?: unknown }>(
    `const [cmd, payload, headers] = args;
     const body = payload && payload.text !== undefined ? new TextEncoder().encode(payload.text) : payload;
     return window.__PELVAR_BRIDGE__.invoke(cmd, body, headers && { headers }).then(
       (value) => ({ value: value instanceof Uint8Array ? new TextDecoder().decode(value) : value }),
       (rejected) => ({ rejected }));`,
    cmd,
    payload,
    headers,
  );
}

/** The file service's write as the interface sends it: the raw text, the path in a header. */
const writeText = (host: SessionHost, filePath: string, text: string) =>
  invoke(host, 'plugin:fs|write_text_file', { text }, { path: encodeURIComponent(filePath), options: '{}' });

describe('native services through the bridge', () => {
  const desktop = withDesktopSessions();

  it('writes a backup through the save dialog that reads back through the open dialog', async () => {
    const backupPath = path.join(desktop.folder, 'Pelvar yedeği 2026-07-12.json');
    await desktop.withHost({ env: { PELVAR_TEST_DIALOG_ANSWERS: `${backupPath}\n${backupPath}` } }, async (host) => {
      await waitForDashboard(host);
      const state = storedState(host);
      const text = encodeBackup(state);

      const saved = await invoke(host, 'plugin:dialog|save', {
        options: { title: 'Pelvar yedeğini kaydet', defaultPath: 'Pelvar yedeği 2026-07-12.json', filters: FILTERS },
      });
      expect(saved).toEqual({ value: backupPath });
      expect(await writeText(host, backupPath, text)).toEqual({ value: null });
      expect(readFileSync(backupPath, 'utf8')).toBe(text);

      const picked = await invoke(host, 'plugin:dialog|open', {
        options: { title: 'Pelvar yedeğini seç', multiple: false, directory: false, filters: FILTERS },
      });
      expect(picked).toEqual({ value: backupPath });
      const read = await invoke(host, 'plugin:fs|read_text_file', { path: backupPath });
      expect(read).toEqual({ value: text });
      expect(decodeBackup(read.value as string)).toEqual(state);
    });
  });

  it('refuses every path the user did not pick in a dialog', async () => {
    const picked = path.join(desktop.folder, 'secilen.json');
    const elsewhere = path.join(desktop.folder, 'baska.json');
    // The first save dialog is cancelled, the second picks `picked`.
    await desktop.withHost({ env: { PELVAR_TEST_DIALOG_ANSWERS: `null\n${picked}` } }, async (host) => {
      await waitForDashboard(host);
      expect(await invoke(host, 'plugin:dialog|save', { options: { defaultPath: 'baska.json' } })).toEqual({ value: null });
      expect(await invoke(host, 'plugin:dialog|save', { options: { defaultPath: 'secilen.json' } })).toEqual({ value: picked });

      const database = databasePath(host.dataHome);
      const spelledOtherwise = `${desktop.folder}/alt/../secilen.json`;
      const cases: Array<[string, () => ReturnType<typeof invoke>, string]> = [
        ['the database, read', () => invoke(host, 'plugin:fs|read_text_file', { path: database }), database],
        ['the database, overwritten', () => writeText(host, database, '{}'), database],
        ['a file after a cancelled dialog', () => writeText(host, elsewhere, '{}'), elsewhere],
        ['the picked file spelled otherwise', () => writeText(host, spelledOtherwise, '{}'), spelledOtherwise],
        ['a relative name', () => writeText(host, 'secilen.json', '{}'), 'secilen.json'],
        ['no path at all', () => invoke(host, 'plugin:fs|read_text_file', {}), ''],
      ];
      for (const [what, request, refusedPath] of cases) {
        expect(await request(), what).toEqual({ rejected: `forbidden path: ${refusedPath}` });
      }
      expect(existsSync(elsewhere)).toBe(false);
      expect(existsSync(picked)).toBe(false);
      expect(storedRow(database)).toBeDefined();
    });
  });

  it('hands only https addresses to the system browser', async () => {
    const log = path.join(desktop.folder, 'opened-urls.txt');
    await desktop.withHost({ env: { PELVAR_TEST_URL_LOG: log } }, async (host) => {
      await waitForDashboard(host);
      const download = 'https://pelvar.example/indir/Pelvar_0.1.2_x64-setup.exe';
      const cases: Array<[string, unknown]> = [
        ['http://pelvar.example/indir/Pelvar_0.1.2_x64-setup.exe', { rejected: 'Not allowed to open url http://pelvar.example/indir/Pelvar_0.1.2_x64-setup.exe' }],
        ['file:///etc/passwd', { rejected: 'Not allowed to open url file:///etc/passwd' }],
        ['javascript:alert(1)', { rejected: 'Not allowed to open url javascript:alert(1)' }],
        [download, { value: null }],
      ];
      for (const [url, answer] of cases) {
        expect(await invoke(host, 'plugin:opener|open_url', { url }), url).toEqual(answer);
      }
      expect(readFileSync(log, 'utf8')).toBe(`${download}\n`);
    });
  });
});
