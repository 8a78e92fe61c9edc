// The invoke bridge's answering path in the real window: JSON answers reach the promise that
// asked for them even when many are in flight, and raw bytes travel both ways unchanged.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { startDesktopHost, type DesktopHost } from './desktop-host';

describe('invoke bridge', () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'pelvar-bridge-'));
  const backupPath = path.join(folder, 'yedek ğüşiöç.json');
  let host: DesktopHost;

  beforeAll(async () => {
    // The save dialog answers with this path, which the file service then admits.
    host = await startDesktopHost({ PELVAR_TEST_DIALOG_ANSWERS: backupPath });
  });

  afterAll(async () => {
    await host?.stop();
    rmSync(folder, { recursive: true, force: true });
  });

  it('answers each of many concurrent commands with its own JSON value', async () => {
    const answers = await host.run<unknown[]>(`
      const bridge = window.__PELVAR_BRIDGE__;
      await bridge.invoke('plugin:sql|load', { db: 'sqlite:pelvar.db' });
      return Promise.all(Array.from({ length: 24 }, (_, i) =>
        bridge.invoke('plugin:sql|select', { db: 'sqlite:pelvar.db', query: 'SELECT $1 AS n, $2 AS t', values: [i, 'ç' + i] })));`);
    expect(answers).toEqual(Array.from({ length: 24 }, (_, i) => [{ n: i, t: `ç${i}` }]));
  });

  it('carries raw bytes to the host and back unchanged', async () => {
    const text = '{"not":"ğüşiöçĞÜŞİÖÇ ₺ \\u0000"}\n';
    const result = await host.run<{ picked: unknown; read: string; isBytes: boolean }>(
      `
      const bridge = window.__PELVAR_BRIDGE__;
      const picked = await bridge.invoke('plugin:dialog|save', { options: {} });
      await bridge.invoke('plugin:fs|write_text_file', new TextEncoder().encode(arguments[0]),
        { headers: { path: encodeURIComponent(picked), options: '{}' } });
      const bytes = await bridge.invoke('plugin:fs|read_text_file', { path: picked });
      return { picked, read: new TextDecoder().decode(bytes), isBytes: bytes instanceof Uint8Array };`,
      text,
    );
    expect(result).toEqual({ picked: backupPath, read: text, isBytes: true });
    expect(readFileSync(backupPath, 'utf8')).toBe(text);
  });
});
