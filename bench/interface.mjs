// The interface with the reference payload in Chromium: start to first figures, quick completion
// from click to toast, a page switch and the script heap after a completion. The page believes it
// runs inside the desktop host: a stand-in bridge answers the SQL store's requests from memory, so
// the application's own load and save paths run whole (parse, normalisation, serialisation). The
// carrier to the host and the host's side are left out, apart from one figure: the time the
// engine takes to lay a saved text out in one piece, which is the least any carrier has to do.
//
//   npm run build && node bench/interface.mjs [--orders N]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { serveDist } from './chromium.mjs';
import { REFERENCE_TODAY, referencePayloadText } from './reference-payload.mjs';
import { median } from './timing.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const PAYLOAD_PATH = '/bench/payload.json';
const STARTS = 3;
const COMPLETIONS = 5;
const SWITCHES = 5;

/** Runs in the page before its own scripts: the stand-in bridge and the timing helpers. */
function prepare(payloadPath) {
  const saves = [];
  // Like the host's bridge, a text handed over in its pieces stays in them: laying it out in one
  // piece is the carrier's work, timed apart below.
  const piecesOf = new WeakMap();
  const piecesOfValue = (value) => piecesOf.get(value) ?? [value];
  window.__PELVAR_BRIDGE__ = Object.freeze({
    longText: (pieces) => {
      const text = Object.freeze({});
      piecesOf.set(text, [...pieces]);
      return text;
    },
    invoke: async (cmd, payload) => {
      if (cmd === 'plugin:sql|load') return payload.db;
      if (cmd === 'plugin:sql|select') return [{ payload: await (await fetch(payloadPath)).text() }];
      if (cmd === 'plugin:sql|execute') {
        // The text is taken as the store hands it over; what a carrier then does with it is
        // the host's part. The last one is kept to time that first read of it at the end.
        const pieces = piecesOfValue(payload.values[0]);
        saves.push(pieces.reduce((total, piece) => total + piece.length, 0));
        window.__lastSaved = pieces;
        return [1, 1];
      }
      throw `Command ${cmd} not allowed by ACL`;
    },
  });
  /** After the next frame has been drawn. */
  const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
  /** The time at which `test` first holds, watched through every change of the document. */
  const until = (test) =>
    new Promise((done) => {
      if (test()) return done(performance.now());
      const observer = new MutationObserver(() => {
        if (!test()) return;
        observer.disconnect();
        done(performance.now());
      });
      observer.observe(document, { subtree: true, childList: true, characterData: true });
    });
  const figuresShown = () => Boolean(document.querySelector('.dashboard-page .net-panel > strong')?.textContent);
  window.__bench = {
    saves,
    firstFigures: until(figuresShown).then(async (shown) => {
      await frame();
      return { shown, drawn: performance.now() };
    }),
    /** Milliseconds from a click to the moment `test` holds, and to the frame that shows it. */
    async timeClick(button, test) {
      const begun = performance.now();
      button.click();
      const shown = await until(test);
      await frame();
      return { shown: shown - begun, drawn: performance.now() - begun };
    },
    until,
  };
}

async function openApp(browser, origin) {
  const context = await browser.newContext({ timezoneId: 'Europe/Istanbul', viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  await page.clock.setFixedTime(new Date(`${REFERENCE_TODAY}T10:00:00+03:00`));
  await context.addInitScript(prepare, PAYLOAD_PATH);
  await page.goto(origin);
  const first = await page.evaluate(() => window.__bench.firstFigures);
  return { context, page, first };
}

async function heapMiB(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  await cdp.detach();
  return usedSize / 1_048_576;
}

const COMPLETED = 'İşlem tamamlandı ve yerel olarak kaydedildi.';

/** One quick completion of the first open incoming row, timed to its toast. */
function completeOne(page) {
  return page.evaluate(async (text) => {
    const { timeClick, until } = window.__bench;
    await until(() => !document.querySelector('.toast'));
    const button = document.querySelector('.flow-pane--in .row-action');
    return timeClick(button, () => document.querySelector('.toast')?.textContent.includes(text));
  }, COMPLETED);
}

/** Switches to the page of the navigation button named `label` and times it until `selector` shows. */
function switchTo(page, label, selector) {
  return page.evaluate(
    ([name, target]) => {
      const button = [...document.querySelectorAll('.sidebar .nav-item')].find((b) => b.textContent.includes(name));
      return window.__bench.timeClick(button, () => document.querySelector(target) !== null);
    },
    [label, selector],
  );
}

const ms = (value) => `${value.toFixed(0)} ms`;
const pair = (samples) => `${ms(median(samples.map((s) => s.shown)))} shown, ${ms(median(samples.map((s) => s.drawn)))} drawn`;

async function main() {
  const at = process.argv.indexOf('--orders');
  const orders = at > 0 ? Number(process.argv[at + 1]) : undefined;
  const text = referencePayloadText(orders ? { orders } : undefined);
  const textMiB = Buffer.byteLength(text) / 1_048_576;
  const dist = await serveDist(path.join(repo, 'dist'), { [PAYLOAD_PATH]: text });
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const starts = [];
    for (let i = 0; i < STARTS; i++) {
      const run = await openApp(browser, dist.origin);
      starts.push(run.first);
      await run.context.close();
    }
    const { context, page } = await openApp(browser, dist.origin);
    const heapLoaded = await heapMiB(page);
    const completions = [await completeOne(page)];
    const heapCompleted = await heapMiB(page);
    for (let i = 1; i < COMPLETIONS; i++) completions.push(await completeOne(page));
    const switches = { away: [], back: [] };
    for (let i = 0; i < SWITCHES; i++) {
      switches.away.push(await switchTo(page, 'Ödeme Takvimi', '[data-tour="calendar"]'));
      switches.back.push(await switchTo(page, 'Genel Bakış', '.dashboard-page .net-panel > strong'));
    }
    const saved = await page.evaluate(() => window.__bench.saves);
    // Joining the pieces and reading one character makes the engine lay the whole text out in one piece.
    const firstRead = await page.evaluate(() => {
      const begun = performance.now();
      const text = window.__lastSaved.join('');
      text.charCodeAt(text.length - 1);
      return performance.now() - begun;
    });
    await context.close();

    console.log(`Chromium ${browser.version()}, reference payload ${textMiB.toFixed(1)} MiB (${saved.length} saves of ${(saved.at(-1) / 1_048_576).toFixed(1)} M characters)`);
    console.log(`start to first figures (median of ${STARTS}): ${ms(median(starts.map((s) => s.shown)))} shown, ${ms(median(starts.map((s) => s.drawn)))} drawn`);
    console.log(`quick completion, click to toast (median of ${COMPLETIONS}): ${pair(completions)}; first: ${ms(completions[0].shown)}`);
    console.log(`page switch to the calendar (median of ${SWITCHES}): ${pair(switches.away)}`);
    console.log(`page switch back to the dashboard (median of ${SWITCHES}): ${pair(switches.back)}`);
    console.log(`laying out one saved text in one piece (any carrier's first read): ${ms(firstRead)}`);
    console.log(`script heap after load: ${heapLoaded.toFixed(0)} MiB; after a completion: ${heapCompleted.toFixed(0)} MiB (${(heapCompleted / textMiB).toFixed(2)} x the text)`);
  } finally {
    await browser.close();
    dist.close();
  }
}

await main();
