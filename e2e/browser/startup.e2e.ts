// What the user sees before the dashboard: the built files the page is made
// of, the loading screen while the store works, and the error screen when the
// stored data cannot be read, which must leave that data as it was.
import { readdirSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { newSession, STORAGE_KEY, storedText, withServedBrowser } from './harness';

const DIST = fileURLToPath(new URL('../../dist/', import.meta.url));

const served = withServedBrowser();

describe('the built interface', () => {
  const assets = readdirSync(`${DIST}assets`).sort();

  it('holds only the page shell, one style sheet, the scripts and the six fonts', () => {
    expect(readdirSync(DIST).sort()).toEqual(['assets', 'index.html']);
    expect(assets.filter((name) => name.endsWith('.woff2')).map((name) => name.replace(/-[\w-]{8}\.woff2$/, ''))).toEqual([
      'archivo-latin-ext-wght-normal',
      'archivo-latin-wght-normal',
      'archivo-vietnamese-wght-normal',
      'public-sans-latin-ext-wght-normal',
      'public-sans-latin-wght-normal',
      'public-sans-vietnamese-wght-normal',
    ]);
    expect(assets.filter((name) => name.endsWith('.css'))).toHaveLength(1);
    expect(assets.filter((name) => !/\.(woff2|css|js)$/.test(name))).toEqual([]);
  });

  it('has a page shell with exactly its parts, in order', () => {
    const shell = readFileSync(`${DIST}index.html`, 'utf8').replace(/\s+/g, ' ').trim();
    const script = assets.find((name) => /^index-[\w-]{8}\.js$/.test(name));
    const sheet = assets.find((name) => name.endsWith('.css'));
    expect(shell).toBe(
      '<!doctype html> <html lang="tr"> <head> <meta charset="UTF-8" /> ' +
        '<meta name="viewport" content="width=device-width, initial-scale=1.0" /> ' +
        '<meta name="theme-color" content="#12263f" /> ' +
        '<meta name="description" content="Yerel finans ve ödeme takip yardımcısı" /> ' +
        '<title>Pelvar</title> ' +
        `<script type="module" crossorigin src="/assets/${script}"></script> ` +
        `<link rel="stylesheet" crossorigin href="/assets/${sheet}"> ` +
        '</head> <body> <div id="root"></div> </body> </html>',
    );
  });
});

// A stand-in for the desktop host's bridge: it holds every request until the
// test releases it, then answers as a first start with an empty database.
function fakeHostBridge() {
  let release!: () => void;
  const gate = new Promise<void>((resolve) => (release = resolve));
  Object.assign(window, { releaseBridge: release });
  window.__PELVAR_BRIDGE__ = {
    invoke: async (cmd: string, payload?: unknown) => {
      await gate;
      if (cmd === 'plugin:sql|load') return (payload as { db: string }).db;
      if (cmd === 'plugin:sql|select') return [];
      if (cmd === 'plugin:sql|execute') return [1, 1];
      throw `Command ${cmd} not allowed by ACL`;
    },
  };
}

function refusingHostBridge() {
  window.__PELVAR_BRIDGE__ = { invoke: async (cmd: string) => Promise.reject(`Command ${cmd} not allowed by ACL`) };
}

describe('starting', () => {
  it('shows the loading screen until the store has the state, then the dashboard', async () => {
    const { context, page } = await newSession(served.browser);
    await context.addInitScript(fakeHostBridge);
    await page.goto(served.origin);
    const loading = page.getByRole('status');
    await expect.poll(() => loading.innerText()).toBe('PV\nYerel veriler hazırlanıyor…');
    expect(await loading.getAttribute('class')).toBe('loading-screen');
    expect(await page.locator('.app-shell').count()).toBe(0);

    await page.evaluate(() => (window as unknown as { releaseBridge: () => void }).releaseBridge());
    await page.locator('.dashboard-page').waitFor();
    expect(await page.locator('.loading-screen').count()).toBe(0);
    await context.close();
  });

  it.each([
    {
      case: 'text in local storage that is not JSON',
      prepare: (key: string) => localStorage.setItem(key, '{"schemaVersion":5,'),
      bridge: false,
      stored: '{"schemaVersion":5,',
      message: /JSON/,
    },
    {
      case: 'a payload of a later schema version',
      prepare: (key: string) => localStorage.setItem(key, '{"schemaVersion":6,"cards":[]}'),
      bridge: false,
      stored: '{"schemaVersion":6,"cards":[]}',
      message: /sürüm/,
    },
    {
      case: 'a host that refuses the database',
      prepare: () => undefined,
      bridge: true,
      stored: null,
      message: /Command plugin:sql\|load not allowed by ACL/,
    },
  ])('shows an error screen for $case and writes nothing', async ({ prepare, bridge, stored, message }) => {
    const { context, page } = await newSession(served.browser);
    await context.addInitScript(prepare, STORAGE_KEY);
    if (bridge) await context.addInitScript(refusingHostBridge);
    await page.goto(served.origin);

    const alert = page.getByRole('alert');
    await alert.waitFor();
    expect(await alert.locator('strong').innerText()).toBe('Kayıtlı veriler yüklenemedi.');
    expect(await alert.innerText()).toMatch(message);
    expect(await page.locator('.app-shell').count()).toBe(0);
    expect(await storedText(page)).toBe(stored);
    await context.close();
  });
});
