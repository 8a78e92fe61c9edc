// The real desktop window: the interface served from the embedded assets, the bridge's refusals
// as plain text, and asset responses without a content security policy.
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';

import { startDesktopHost, type DesktopHost } from './desktop-host';

describe('desktop window', () => {
  let host: DesktopHost;
  // The test build writes every navigation it refuses into this file.
  const folder = mkdtempSync(path.join(tmpdir(), 'pelvar-window-'));
  const refusedLog = path.join(folder, 'refused-navigations.txt');
  const refused = () => (existsSync(refusedLog) ? readFileSync(refusedLog, 'utf8') : '');

  beforeAll(async () => {
    host = await startDesktopHost({ PELVAR_TEST_NAVIGATION_LOG: refusedLog });
  });

  afterAll(async () => {
    await host?.stop();
    rmSync(folder, { recursive: true, force: true });
  });

  it('loads the page shell from the embedded assets', async () => {
    expect(await host.command('GET', '/title')).toBe('Pelvar');
    const page = await host.run<{ lang: string; origin: string; secure: boolean; bridge: boolean; frozen: boolean }>(`
      return {
        lang: document.documentElement.lang,
        origin: location.origin,
        secure: window.isSecureContext,
        bridge: '__PELVAR_BRIDGE__' in window,
        frozen: Object.isFrozen(window.__PELVAR_BRIDGE__),
      };`);
    expect(page).toEqual({ lang: 'tr', origin: 'pelvar://localhost', secure: true, bridge: true, frozen: true });
  });

  it('opens the window centred at 1440 x 900 and keeps it from shrinking below 1024 x 700', async () => {
    const geometry = `return { width: innerWidth, height: innerHeight,
      left: screenX * 2 + outerWidth - screen.width, top: screenY * 2 + outerHeight - screen.height };`;
    expect(await host.run(geometry)).toEqual({ width: 1440, height: 900, left: 0, top: 0 });
    await host.command('POST', '/window/rect', { width: 600, height: 400 });
    const shrunk = await host.run<{ width: number; height: number }>(geometry);
    expect([shrunk.width, shrunk.height]).toEqual([1024, 700]);
  });

  it('rejects refused and unknown commands with the exact plain text', async () => {
    const cases: Array<[string, string]> = [
      ['plugin:fs|read_file', 'Command plugin:fs|read_file not allowed by ACL'],
      ['plugin:dialog|message', 'Command plugin:dialog|message not allowed by ACL'],
      ['plugin:sql|Execute', 'Command plugin:sql|Execute not allowed by ACL'],
      ['plugin:sql|execute ', 'Command plugin:sql|execute  not allowed by ACL'],
      ['hello', 'Command hello not found'],
    ];
    for (const [cmd, text] of cases) {
      const rejection = await host.run<unknown>(
        `return window.__PELVAR_BRIDGE__.invoke(arguments[0], {}).then(() => 'resolved', (reason) => reason);`,
        cmd,
      );
      expect(rejection, cmd).toBe(text);
    }
  });

  it('drops a request that does not carry the invoke key before any service sees it', async () => {
    const answers = await host.run<unknown[]>(`
      const unkeyed = (headers) => fetch('/.pelvar/invoke', {
        method: 'POST',
        headers: { 'Pelvar-Command': 'plugin%3Asql%7Cload', ...headers },
        body: '{"texts":[],"args":{"db":"sqlite:unkeyed.db"}}\\n',
      }).then(() => 'answered', () => 'dropped');
      const probe = window.__PELVAR_BRIDGE__.invoke('plugin:sql|select', { db: 'sqlite:unkeyed.db', query: 'SELECT 1' });
      return [await unkeyed({}), await unkeyed({ 'Pelvar-Invoke-Key': 'guess' }), await probe.catch((reason) => reason)];`);
    expect(answers).toEqual(['dropped', 'dropped', 'database sqlite:unkeyed.db not loaded']);
  });

  it('serves assets with the allowed origin and without a content security policy', async () => {
    const headers = await host.run<Array<{ path: string; type: string | null; acao: string | null; csp: string | null }>>(`
      const script = document.querySelector('script[src]')?.getAttribute('src');
      const paths = ['/', '/index.html', '/takvim', script];
      return Promise.all(paths.map(async (path) => {
        const response = await fetch(path);
        return {
          path,
          type: response.headers.get('content-type'),
          acao: response.headers.get('access-control-allow-origin'),
          csp: response.headers.get('content-security-policy'),
        };
      }));`);
    expect(headers).toHaveLength(4);
    for (const header of headers) {
      expect(header.csp, header.path).toBeNull();
      expect(header.acao, header.path).toBe('pelvar://localhost');
    }
    expect(headers.map((h) => h.type)).toEqual(['text/html', 'text/html', 'text/html', 'text/javascript']);
  });

  // Last, since a failure would leave the page for the tests after it.
  it('never navigates to a file address, as a dropped file would ask', async () => {
    // A browser-level navigation, like the one a file dropped on the web view starts. A refused
    // navigation never loads, so the driver's command would wait out its whole page-load timeout:
    // it is left pending (it ends with the session) and the window's refusal is awaited instead.
    void host.command('POST', '/url', { url: 'file:///etc/hostname' }).catch(() => undefined);
    await vi.waitFor(() => expect(refused()).toBe('file:///etc/hostname\n'), { timeout: 20_000, interval: 100 });
    expect(await host.command('GET', '/url')).toBe('pelvar://localhost/index.html');
  });
});
