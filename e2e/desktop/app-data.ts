// What the host keeps in the per-user application folder, read from outside the application:
// row 1 of the state table through the sqlite3 command-line shell, and the version backup folder.
import { execFileSync } from 'node:child_process';
import path from 'node:path';

import type { AppState } from '../../ui/state/types';
import type { SessionHost } from './desktop-host';

export const appFolder = (dataHome: string) => path.join(dataHome, 'com.pelvar.app');
export const databasePath = (dataHome: string) => path.join(appFolder(dataHome), 'pelvar.db');
export const versionBackupFolder = (dataHome: string) => path.join(appFolder(dataHome), 'backups', 'before-0.1.1');

export interface StoredRow {
  payload: string;
  updated_at: string;
}

/**
 * Row 1 of `app_state` in the database file, or undefined when the row does not exist.
 * The host may be writing or checkpointing at that moment: wait for its lock as the host's
 * own connections do, instead of failing on the first busy answer.
 */
export function storedRow(database: string): StoredRow | undefined {
  const out = execFileSync('sqlite3', ['-readonly', '-json', '-cmd', '.timeout 5000', database, 'SELECT payload, updated_at FROM app_state WHERE id = 1'], {
    encoding: 'utf8',
  });
  return out.trim() === '' ? undefined : (JSON.parse(out) as StoredRow[])[0];
}

/** The state stored in row 1 of the host's database, or null before the first save. */
export const storedState = (host: SessionHost) => JSON.parse(storedRow(databasePath(host.dataHome))?.payload ?? 'null') as AppState;

/** Waits until `ready` holds for what the host has stored. */
export async function waitUntilStored(ready: () => boolean, timeoutMs = 10_000): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  while (!ready()) {
    if (Date.now() > deadline) throw new Error('timed out waiting for the saved state');
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/** Waits in the page until the dashboard shows its figures. */
export async function waitForDashboard(host: SessionHost): Promise<void> {
  await host.run(`
    while (!document.querySelector('.dashboard-page .net-panel > strong')?.textContent) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }`);
}

/** The texts of the elements a selector finds in the page, white space folded. */
export function texts(host: SessionHost, selector: string): Promise<string[]> {
  return host.run<string[]>(
    `return [...document.querySelectorAll(arguments[0])].map((e) => e.innerText.replace(/\\s+/g, ' ').trim());`,
    selector,
  );
}

/** Waits until the selector finds an element in the page, and gives its text as `texts` does. */
export async function textOf(host: SessionHost, selector: string): Promise<string> {
  await host.run(`while (!document.querySelector(args[0])) await new Promise((resolve) => setTimeout(resolve, 50));`, selector);
  return (await texts(host, selector))[0];
}

/**
 * Today's date (YYYY-MM-DD) on the machine's own clock and zone, which the window shares. The
 * window takes its day once, as it starts: a test that crosses midnight expects the day read
 * before the start or the one read after its last step.
 */
export function localDay(now = new Date()): string {
  return [now.getFullYear(), now.getMonth() + 1, now.getDate()].map((n) => String(n).padStart(2, '0')).join('-');
}
