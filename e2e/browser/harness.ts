// Drives the built interface (dist/) in Debian's Chromium: a static server
// on 127.0.0.1 that answers like the desktop host (unknown paths get the
// page shell), one browser per test file, and a fresh context per test with
// Istanbul's zone, the clock fixed at 2026-07-12 10:00 and empty storage.

import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, beforeEach } from 'vitest';

const DIST = resolve(fileURLToPath(new URL('../../dist', import.meta.url)));

const CONTENT_TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.woff2': 'font/woff2',
};

/** 2026-07-12 10:00 in Istanbul (UTC+3), a Sunday. */
export const FIXED_NOW = new Date('2026-07-12T10:00:00+03:00');
export const STORAGE_KEY = 'pelvar:v1';

function fileFor(urlPath: string): string {
  const path = decodeURIComponent(urlPath.split(/[?#]/)[0]);
  const candidate = resolve(DIST, `.${path}`);
  const inside = candidate.startsWith(DIST + sep);
  return inside && existsSync(candidate) && extname(candidate) ? candidate : join(DIST, 'index.html');
}

async function startServer(): Promise<{ server: Server; origin: string }> {
  if (!existsSync(join(DIST, 'index.html'))) throw new Error('dist/ is missing: run `npm run build` first');
  const server = createServer(async (request, response) => {
    try {
      const file = fileFor(request.url ?? '/');
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': CONTENT_TYPES[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(500).end();
    }
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address() as AddressInfo;
  return { server, origin: `http://127.0.0.1:${port}` };
}

function launchBrowser(): Promise<Browser> {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
    ],
  });
}

export interface ServedBrowser {
  origin: string;
  browser: Browser;
}

/**
 * Starts the server and the browser before the calling file's first test and
 * closes both after its last; the members are set once the set-up has run.
 */
export function withServedBrowser(): ServedBrowser {
  const served = {} as ServedBrowser;
  let server: Server | undefined;
  beforeAll(async () => {
    ({ server, origin: served.origin } = await startServer());
    served.browser = await launchBrowser();
  });
  afterAll(async () => {
    await served.browser?.close();
    server?.close();
  });
  return served;
}

export interface Session {
  context: BrowserContext;
  page: Page;
}

/** A new context (so empty storage) with the fixed zone and clock, 1280 x 900 pixels. */
export async function newSession(browser: Browser): Promise<Session> {
  const context = await browser.newContext({ timezoneId: 'Europe/Istanbul', viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  await page.clock.setFixedTime(FIXED_NOW);
  return { context, page };
}

export interface SessionPerTest extends Session {
  origin: string;
}

/**
 * Serves the calling file as withServedBrowser does and gives each of its
 * tests a new session, closed after it. Before each test `open` (when given)
 * brings the page to where the file's tests start; the members are set by then.
 */
export function withSessionPerTest(open?: (page: Page, origin: string) => Promise<void>): SessionPerTest {
  const served = withServedBrowser();
  const session = {} as SessionPerTest;
  beforeEach(async () => {
    Object.assign(session, await newSession(served.browser), { origin: served.origin });
    await open?.(session.page, session.origin);
  });
  afterEach(() => session.context.close());
  return session;
}

/** The text stored under the interface's key, or null. */
export function storedText(page: Page): Promise<string | null> {
  return page.evaluate((key) => localStorage.getItem(key), STORAGE_KEY);
}

/**
 * Waits until the guided tour hears its keys. It starts listening in the effect that also focuses
 * its primary button, which runs a moment after the tour is first drawn.
 */
export async function tourListening(page: Page): Promise<void> {
  await page.waitForFunction(() => !!document.activeElement?.closest('.tour-card'));
}

/**
 * Opens the interface and waits for the dashboard. A first start shows the
 * guided tour over it: it is closed with Escape, and its stored end waited
 * for, so that the test starts from a dashboard the user can reach.
 */
export async function openDashboard(page: Page, origin: string): Promise<void> {
  await page.goto(`${origin}/`);
  await page.locator('.dashboard-page').waitFor();
  if (await page.locator('.tour-layer').count()) {
    await tourListening(page);
    await page.keyboard.press('Escape');
    await page.waitForFunction((key) => JSON.parse(localStorage.getItem(key) ?? '{}').preferences?.onboardingCompleted === true, STORAGE_KEY);
    // The save may be stored before the tour's layer has gone, and with it the page's inertness.
    await page.locator('.tour-layer').waitFor({ state: 'detached' });
  }
}

/**
 * Makes every local-storage write throw a bare text, as a refusing bridge
 * does, until the returned function lets writes through again.
 */
export async function refuseSaving(page: Page): Promise<() => Promise<void>> {
  await page.evaluate(() => {
    const setItem = Storage.prototype.setItem;
    Object.assign(window, { allowSaving: () => (Storage.prototype.setItem = setItem) });
    Storage.prototype.setItem = () => {
      throw 'refused';
    };
  });
  return () => page.evaluate(() => void (window as unknown as { allowSaving: () => void }).allowSaving());
}
