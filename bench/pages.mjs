// The record pages on a business of 10,000 records, in Chromium and in the desktop window: from a
// click on a navigation button to the first frame drawn with the new page, p50 and p95, for each
// page opened from the dashboard and for switches from one record page to the next. The same
// routine runs in both, on the demo business too. Chromium gets a stand-in bridge that serves the
// business to the interface's SQLite store; the desktop window stores it in its own database.
//
// Headless Chromium draws for no display, at 1280 x 900. The desktop window presents every frame to
// an X display at 1440 x 900, so with --host its peer is Chromium in a window on the same X display
// with a page of the same size, run just before it: the window's ratios are taken against that one.
//
//   npm run build && node bench/pages.mjs            (headless Chromium only)
//   bench/run builds the automated host; then node bench/pages.mjs --host
//   (PELVAR_BENCH_HOST names another Release build with the automation switch; BUSINESSES=demo
//   measures the demo business alone)
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { runnerImport } from 'vite';

import { serveDist } from './chromium.mjs';
import { DATABASE, newDataHome, startHostDriver, UPSERT } from './host.mjs';
import { PAGES_RECORD_COUNT, pagesPayloadText } from './pages-payload.mjs';
import { startScreen } from './screen.mjs';
import { percentile, waitUntil } from './timing.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
// The Release host with its automation switch, as bench/run builds it (any such build will do).
const AUTOMATED_HOST = process.env.PELVAR_BENCH_HOST ?? path.join(repo, 'build/host-bench/pelvar');
const PAYLOAD_PATH = '/bench/pages-payload.json';
const DEMO_PATH = '/bench/demo-payload.json';
// Returning to the dashboard of the large business is slow (see README.md), so fewer openings.
const OPEN_ROUNDS = Number(process.env.OPEN_ROUNDS ?? 5);
const SWITCH_ROUNDS = Number(process.env.SWITCH_ROUNDS ?? 20);
// `BUSINESSES=demo` measures the demo business alone: minutes instead of the large business's half hour.
const LARGE = process.env.BUSINESSES !== 'demo';
const CHROMIUM_SWITCHES = ['--no-sandbox', '--disable-gpu'];
// The desktop window's client area (the host's initial window size), which its peer in Chromium gets.
const WINDOW = { width: 1440, height: 900 };
// Every browser, the desktop window and this process read the clock in the same zone (spawned
// programs inherit it): the zone decides which day is today, and so what the pages draw.
process.env.TZ = 'Europe/Istanbul';

/**
 * In the page: opens each record page from the dashboard (`openRounds` times) and, for reference,
 * leaves the dashboard for the settings page; then walks from one record page to the next
 * (`switchRounds` times). One unmeasured round of each comes first. Every click is made on a page
 * that has settled (every row drawn: no change for a while), as a user looking at it would make
 * it. Each step is timed from the click to the first frame drawn after the page's element has
 * appeared ("shown"), and to the last change of the page before it settles ("filled").
 */
async function measurePages(openRounds, switchRounds) {
  const PAGES = [
    ['Kredi Kartları', 'cards'],
    ['Bayiler', 'dealers'],
    ['Pazaryerleri', 'marketplaces'],
    ['Ödeme Takvimi', 'calendar'],
  ];
  const QUIET_MS = 400;
  const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
  const until = (test) =>
    new Promise((done) => {
      if (test()) return done();
      const observer = new MutationObserver(() => {
        if (!test()) return;
        observer.disconnect();
        done();
      });
      observer.observe(document, { subtree: true, childList: true });
    });
  /** The time of the document's last change before it stayed unchanged for QUIET_MS. */
  const settled = () =>
    new Promise((done) => {
      let last = performance.now();
      const observer = new MutationObserver(() => (last = performance.now()));
      observer.observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
      const check = () => {
        if (performance.now() - last < QUIET_MS) return setTimeout(check, 50);
        observer.disconnect();
        done(last);
      };
      setTimeout(check, QUIET_MS);
    });
  // The longest task the main thread ran, from the click until the page settled.
  const watchesTasks = PerformanceObserver.supportedEntryTypes.includes('longtask');
  let longest = 0;
  if (watchesTasks) new PerformanceObserver((list) => list.getEntries().forEach((task) => (longest = Math.max(longest, task.duration)))).observe({
    type: 'longtask',
  });
  const button = (label) => [...document.querySelectorAll('.sidebar .nav-item')].find((b) => b.textContent.includes(label));
  async function go(label, id) {
    await settled();
    longest = 0;
    const begun = performance.now();
    button(label).click();
    await until(() => document.querySelector(`[data-tour="${id}"]`) !== null);
    await frame();
    const shown = performance.now() - begun;
    const filled = Math.max(shown, (await settled()) - begun);
    return { shown, filled, longest: watchesTasks ? longest : undefined };
  }
  const open = Object.fromEntries([...PAGES, ['Ayarlar', 'settings']].map(([, id]) => [id, []]));
  for (let round = 0; round <= openRounds; round++) {
    for (const [label, id] of [...PAGES, ['Ayarlar', 'settings']]) {
      await go('Genel Bakış', 'dashboard');
      const step = await go(label, id);
      if (round > 0) open[id].push(step);
    }
  }
  const switches = [];
  for (let round = 0; round <= switchRounds; round++) {
    for (const [label, id] of PAGES) {
      const step = await go(label, id);
      if (round > 0) switches.push(step);
    }
  }
  const view = { width: innerWidth, height: innerHeight, scale: devicePixelRatio, zone: Intl.DateTimeFormat().resolvedOptions().timeZone, visibility: document.visibilityState };
  // Pairs, not an object: WebDriver's answer does not keep the order of an object's keys.
  return { open: Object.entries(open), switches, view };
}

/** Runs before the page's own scripts: a stand-in for the host's bridge that serves `payloadPath`. */
function standInBridge(payloadPath) {
  window.__PELVAR_BRIDGE__ = Object.freeze({
    invoke: async (cmd, payload) => {
      if (cmd === 'plugin:sql|load') return payload.db;
      if (cmd === 'plugin:sql|select') return [{ payload: await (await fetch(payloadPath)).text() }];
      if (cmd === 'plugin:sql|execute') return [1, 1];
      throw `Command ${cmd} not allowed by ACL`;
    },
  });
}

const DASHBOARD = '.dashboard-page .net-panel > strong';
const measureScript = `const [openRounds, switchRounds, done] = arguments;
  (async () => {
    while (!document.querySelector(${JSON.stringify(DASHBOARD)})) await new Promise((r) => setTimeout(r, 10));
    done(await (${measurePages})(openRounds, switchRounds));
  })().catch((error) => done({ error: String(error) }));`;

/**
 * In a new context of `browser`: headless at 1280 x 900 (the rows of every earlier run), or with
 * `windowSize`, in a window on an X display whose page is sized as the desktop window's client area.
 */
async function inChromium(browser, origin, payloadPath, windowSize) {
  const context = await browser.newContext({ timezoneId: 'Europe/Istanbul', viewport: windowSize ? null : { width: 1280, height: 900 } });
  const page = await context.newPage();
  if (windowSize) await sizePage(page, windowSize);
  await page.addInitScript(standInBridge, payloadPath);
  await page.goto(origin);
  await page.locator(DASHBOARD).waitFor({ timeout: 180_000 });
  const result = await page.evaluate(`(${measurePages})(${OPEN_ROUNDS}, ${SWITCH_ROUNDS})`);
  await context.close();
  return result;
}

/** Resizes the window of `page` so that its page is `size` (the window's frame takes its own part). */
async function sizePage(page, size) {
  const session = await page.context().newCDPSession(page);
  const { windowId, bounds } = await session.send('Browser.getWindowForTarget');
  const [width, height] = await page.evaluate(() => [innerWidth, innerHeight]);
  await session.send('Browser.setWindowBounds', {
    windowId,
    bounds: { width: bounds.width + size.width - width, height: bounds.height + size.height - height },
  });
  await waitUntil(`a page of ${size.width} x ${size.height}`, () =>
    page.evaluate(([w, h]) => innerWidth === w && innerHeight === h, [size.width, size.height]),
  5_000);
  await session.detach();
}

/**
 * In Chromium with a window on `display` (not headless: every frame is presented to the X display,
 * as the desktop window's are), its page sized as the desktop window's. Chromium's own scroll bars
 * are hidden, as the headless one's are, so that the page is laid out as wide as the desktop
 * window's, whose scroll bars overlay it.
 */
async function inChromiumWindow(display, origin, payloadPath) {
  const browser = await chromium.launch({
    headless: false,
    executablePath: '/usr/bin/chromium',
    args: [...CHROMIUM_SWITCHES, '--hide-scrollbars'],
    env: { ...process.env, DISPLAY: display },
  });
  try {
    return await inChromium(browser, origin, payloadPath, WINDOW);
  } finally {
    await browser.close();
  }
}

/** In the desktop window: stores `text` in the host's database through the bridge, reloads, measures. */
async function inHost(display, text) {
  const driver = await startHostDriver(display, AUTOMATED_HOST);
  try {
    const host = await driver.start(newDataHome());
    try {
      const stored = await host.run(
        `const [text, db, query, done] = arguments;
        (async () => {
          const name = await window.__PELVAR_BRIDGE__.invoke('plugin:sql|load', { db });
          await window.__PELVAR_BRIDGE__.invoke('plugin:sql|execute', { db: name, query, values: [text] });
          done(true);
        })().catch((error) => done({ error: String(error) }));`,
        [text, DATABASE, UPSERT],
      );
      if (stored !== true) throw new Error(`storing the business failed: ${JSON.stringify(stored)}`);
      await host.reload();
      return await host.run(measureScript, [OPEN_ROUNDS, SWITCH_ROUNDS]);
    } finally {
      await host.stop();
    }
  } finally {
    driver.stop();
  }
}

/** The demo business as first stored, with its guided tour taken so that no layer covers the pages. */
async function demoText() {
  const { createDefaultState } = (await runnerImport(path.join(repo, 'ui/state/defaultState.ts'))).module;
  return JSON.stringify({ ...createDefaultState(), preferences: { onboardingVersion: 1, onboardingCompleted: true } });
}

const ms = (value) => `${value.toFixed(1)} ms`;

/** Each step's figures: shown and filled p50 and p95, and the longest task (undefined where not told). */
function summary(name, result) {
  if (result.error) throw new Error(`${name}: ${result.error}`);
  const step = (label, samples) => {
    const at = (key, p) => percentile(samples.map((s) => s[key]), p);
    const longest = samples[0].longest == null ? undefined : Math.max(...samples.map((s) => s.longest));
    return { label, shown: [at('shown', 50), at('shown', 95)], filled: [at('filled', 50), at('filled', 95)], longest };
  };
  return [
    ...result.open.map(([id, samples]) => step(`${id} from the dashboard`, samples)),
    step('switch between record pages', result.switches),
  ];
}

function report(name, result) {
  const { width, height, scale, zone, visibility } = result.view;
  console.log(`${name}: page ${width} x ${height} at scale ${scale}, ${zone}, ${visibility}`);
  const pair = ([p50, p95]) => `${ms(p50).padStart(9)} ${ms(p95).padStart(9)}`;
  for (const { label, shown, filled, longest } of summary(name, result))
    console.log(`${name.padEnd(32)} ${label.padEnd(34)} shown p50/p95 ${pair(shown)}  filled ${pair(filled)}  longest task ${longest === undefined ? '(not told)' : ms(longest)}`);
}

/** The desktop window's shown p50 and p95 as multiples of its peer's, step by step. */
function ratios(name, window, peer) {
  const same = ['width', 'height', 'scale', 'zone'].every((key) => window.view[key] === peer.view[key]);
  if (!same) console.log(`${name}: the pages differ (${JSON.stringify(window.view)} against ${JSON.stringify(peer.view)})`);
  const peers = summary(name, peer);
  for (const [i, { label, shown }] of summary(name, window).entries()) {
    const [p50, p95] = shown.map((value, k) => (value / peers[i].shown[k]).toFixed(1));
    console.log(`${name.padEnd(32)} ${label.padEnd(34)} window / Chromium window: p50 ${p50} x, p95 ${p95} x`);
  }
}

async function main() {
  const withHost = process.argv.includes('--host');
  if (withHost && !existsSync(AUTOMATED_HOST)) throw new Error('the automated host is missing: run bench/run first');
  const text = pagesPayloadText();
  const demo = await demoText();
  const businesses = [['demo', DEMO_PATH, demo], ...(LARGE ? [['10,000', PAYLOAD_PATH, text]] : [])];
  const dist = await serveDist(path.join(repo, 'dist'), { [PAYLOAD_PATH]: text, [DEMO_PATH]: demo });
  try {
    const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_SWITCHES });
    try {
      console.log(`Chromium ${browser.version()}; ${PAGES_RECORD_COUNT} records, ${(text.length / 1_048_576).toFixed(1)} M characters; ${OPEN_ROUNDS} openings, ${SWITCH_ROUNDS} rounds of switches`);
      for (const [name, payloadPath] of businesses) report(`Chromium, ${name}`, await inChromium(browser, dist.origin, payloadPath));
    } finally {
      await browser.close();
    }
    if (!withHost) return;
    // One X display for both windows, each alone on it in turn, the peer just before the window.
    const xvfb = await startScreen();
    try {
      for (const [name, payloadPath, stored] of businesses) {
        const peer = await inChromiumWindow(xvfb.display, dist.origin, payloadPath);
        report(`Chromium window, ${name}`, peer);
        const window = await inHost(xvfb.display, stored);
        report(`Desktop window, ${name}`, window);
        ratios(`Desktop window, ${name}`, window, peer);
      }
    } finally {
      xvfb.stop();
    }
  } finally {
    dist.close();
  }
}

await main();
