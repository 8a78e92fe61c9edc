// Pelvar's desktop host beside Chromium in app mode, on the same built interface, in one run:
// start to the settled first screen (the dashboard with its figures), memory at rest, and the save
// round trip of the store each one uses, with the host's saves also set beside the bare SQLite
// upsert of the same text. Prints one table; see README.md for what each figure means.
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromiumMemoryAtRest, chromiumStartOnScreen, newProfile, serveDist, startChromium } from './chromium.mjs';
import { folderStoring, hostMemoryAtRest, hostStartOnScreen, newDataHome, startHostDriver } from './host.mjs';
import { largePayloadText } from './payloads.mjs';
import { referencePayloadText } from './reference-payload.mjs';
import { screenStill, startScreen } from './screen.mjs';
import { median, percentile } from './timing.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const RELEASE_HOST = path.join(repo, 'build/host-release/pelvar');
const AUTOMATED_HOST = path.join(repo, 'build/host-bench/pelvar');
const SQLITE_FLOOR = path.join(repo, 'build/bench/sqlite-floor');
const STARTS = 5;
const SAVES = { demo: 200, large: 200, reference: 20 };
const WARMUP = 10;
const SETTLE_MS = 10_000;
const COMPLETIONS = 5;
// PELVAR_BENCH_PART=saves measures only the host's saves, its quick completions and the bare
// upsert (a few minutes instead of about seven): no starts, no memory, no Chromium.
const SAVES_ONLY = process.env.PELVAR_BENCH_PART === 'saves';
// The reference payload's year ends today, so that its open rows are open in the window too.
const TODAY = new Date().toLocaleDateString('sv-SE', { timeZone: 'Europe/Istanbul' });

/** Starts `STARTS` times on a new folder each (first run), then `STARTS` times on the first one (later run). */
async function measureStarts(start, newFolder) {
  const first = [];
  const later = [];
  const folder = newFolder();
  for (let i = 0; i < STARTS; i++) first.push(await start(i === 0 ? folder : newFolder()));
  for (let i = 0; i < STARTS; i++) later.push(await start(folder));
  console.error(`starts: first ${first.map(Math.round).join(' ')}; later ${later.map(Math.round).join(' ')}`);
  return { first, later, folder };
}

/**
 * Save round trips in a new run on `folder`, each payload in turn. They begin once the screen has
 * stood still: a window just started still draws for some seconds (WebKit fades the overlay
 * scrollbar's indicator out, every step a new frame of the whole window), and what that drawing
 * holds the main thread is the start's, not a save's. `settleGap` keeps it apart (host only).
 */
async function measureSaves(start, folder, payloads, screenFile) {
  const open = await start(folder);
  const from = open.now?.();
  await screenStill(screenFile);
  const result = { settleGap: from === undefined ? undefined : open.mainThreadGap(from, open.now()) };
  for (const [name, text] of Object.entries(payloads)) {
    const times = await open.saves(text, SAVES[name], WARMUP);
    if (!Array.isArray(times)) throw new Error(`saves failed: ${JSON.stringify(times)}`);
    result[name] = { p50: percentile(times, 50), p95: percentile(times, 95), gap: open.lastSavesGap };
    console.error(`saves of ${name}: p50 ${result[name].p50.toFixed(1)} p95 ${result[name].p95.toFixed(1)}`);
  }
  await open.stop();
  return result;
}

/**
 * Quick completions in the window on `folder`, from the click to the toast, and the main thread's
 * longest gap meanwhile. The first completion is timed right after the window's start, while the
 * window still draws its start (see measureSaves), so its gap is kept apart, and the later ones
 * begin once the screen has stood still.
 */
async function measureCompletions(driver, folder, screenFile) {
  const open = await driver.start(folder);
  const from = open.now();
  const times = await open.completions(1);
  const firstGap = open.mainThreadGap(from, open.now());
  await screenStill(screenFile);
  const laterFrom = open.now();
  times.push(...(await open.completions(COMPLETIONS - 1)));
  const gap = open.mainThreadGap(laterFrom, open.now());
  await open.stop();
  console.error(`completions in the window: ${times.map(Math.round).join(' ')}; longest main-thread gap ${firstGap.toFixed(0)} ms with the start and the first, ${gap.toFixed(0)} ms in the later ones`);
  return { median: median(times), firstGap, gap };
}

/**
 * The same upserts straight against SQLite, on a copy of the host's database. The copy takes the
 * write-ahead log with the file: pages a save committed may still be only there, and a database
 * file copied without its log can be caught halfway through a checkpoint.
 */
function measureFloor(database, payloads, scratch) {
  const result = {};
  for (const [name, text] of Object.entries(payloads)) {
    const copy = path.join(scratch, `${name}.db`);
    copyFileSync(database, copy);
    if (existsSync(`${database}-wal`)) copyFileSync(`${database}-wal`, `${copy}-wal`);
    const textFile = path.join(scratch, `${name}.json`);
    writeFileSync(textFile, text);
    const times = JSON.parse(execFileSync(SQLITE_FLOOR, [copy, textFile, String(SAVES[name]), String(WARMUP)], { encoding: 'utf8' }));
    result[name] = { p50: percentile(times, 50), p95: percentile(times, 95) };
  }
  return result;
}

const ms = (value) => `${value.toFixed(1)} ms`;
const kib = (text) => `${(Buffer.byteLength(text) / 1024).toFixed(1)} KiB`;
const verdict = (met) => (met ? 'met' : 'NOT met');

function printTable(rows) {
  const widths = [0, 1, 2, 3].map((i) => Math.max(...rows.map((row) => (row[i] ?? '').length)));
  for (const row of rows) console.log(row.map((cell, i) => (cell ?? '').padEnd(widths[i])).join('  ').trimEnd());
}

async function main() {
  const screen = await startScreen();
  const dist = await serveDist(path.join(repo, 'dist'));
  const folders = [];
  let driver;
  const track = (make) => () => {
    const folder = make();
    folders.push(folder);
    return folder;
  };
  try {
    let host;
    let browser;
    if (SAVES_ONLY) {
      // A first run through WebDriver writes the demo state.
      host = { folder: track(newDataHome)() };
      driver = await startHostDriver(screen.display, AUTOMATED_HOST);
      await (await driver.start(host.folder)).stop();
    } else {
      // Both started as a user starts them, nothing attached, timed on the screen.
      host = await measureStarts((folder) => hostStartOnScreen(screen, RELEASE_HOST, folder), track(newDataHome));
      browser = await measureStarts((profile) => chromiumStartOnScreen(screen, dist.origin, profile), track(newProfile));
    }

    const database = path.join(host.folder, 'com.pelvar.app/pelvar.db');
    const demo = execFileSync('sqlite3', ['-readonly', database, 'SELECT payload FROM app_state WHERE id = 1'], { encoding: 'utf8', maxBuffer: 1 << 30 }).replace(/\n$/, '');
    const reference = referencePayloadText({ today: TODAY });
    const referenceFolder = folderStoring(host.folder, reference, track(newDataHome));
    const referenceStarts = [];
    let hostMemory;
    let browserMemory;
    if (!SAVES_ONLY) {
      // The loading screen of this payload can stay unchanged longer than the usual 5 s.
      for (let i = 0; i < 3; i++) referenceStarts.push(await hostStartOnScreen(screen, RELEASE_HOST, referenceFolder, 15_000));
      console.error(`reference payload starts: ${referenceStarts.map(Math.round).join(' ')}`);

      // At rest with the demo business on screen, nothing attached, the shipped release build.
      hostMemory = await hostMemoryAtRest(screen.display, RELEASE_HOST, host.folder, SETTLE_MS);
      browserMemory = await chromiumMemoryAtRest(screen.display, dist.origin, browser.folder, SETTLE_MS);
    }

    const payloads = { demo, large: largePayloadText(demo), reference };
    driver ??= await startHostDriver(screen.display, AUTOMATED_HOST);
    const hostSaves = await measureSaves((folder) => driver.start(folder), host.folder, payloads, screen.file);
    const completion = await measureCompletions(driver, referenceFolder, screen.file);
    const { reference: _, ...browserPayloads } = payloads; // local storage cannot hold the reference payload
    const browserSaves = SAVES_ONLY
      ? {}
      : await measureSaves((profile) => startChromium(screen.display, dist.origin, profile), browser.folder, browserPayloads, screen.file);
    const floor = measureFloor(database, payloads, track(newDataHome)());

    const webkit = execFileSync('pkg-config', ['--modversion', 'webkit2gtk-4.1'], { encoding: 'utf8' }).trim();
    const chromiumVersion = execFileSync('/usr/bin/chromium', ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
    const load = execFileSync('cat', ['/proc/loadavg'], { encoding: 'utf8' }).split(' ').slice(0, 3).join(' ');
    console.log(`Pelvar host (WebKitGTK ${webkit}) beside ${chromiumVersion} --app, under Xvfb 1920x1080, load average ${load}`);
    const saves = `saves: ${WARMUP} unmeasured, then demo ${SAVES.demo}, 5,000 records ${SAVES.large}, reference ${SAVES.reference}`;
    console.log(SAVES_ONLY ? `${saves}\n` : `starts: median of ${STARTS} (reference payload: of 3); ${saves}; memory: PSS ${SETTLE_MS / 1000} s after launch\n`);
    const ratio = ([h, b]) => (h / b).toFixed(2);
    const saveRow = (name, label, goal) => [
      `save p50 / p95, ${label} (${kib(payloads[name])})`,
      `${ms(hostSaves[name].p50)} / ${ms(hostSaves[name].p95)}`,
      browserSaves[name] ? `${ms(browserSaves[name].p50)} / ${ms(browserSaves[name].p95)}` : SAVES_ONLY ? '' : '(does not fit)',
      goal,
    ];
    const gapRow = (name, label) => [`  main thread's longest gap during those saves, ${label}`, ms(hostSaves[name].gap), '', `<= 50 ms: ${verdict(hostSaves[name].gap <= 50)}`];
    const floorRow = (name, label) => [
      `  bare SQLite upsert p50 / p95, ${label}`,
      `${ms(floor[name].p50)} / ${ms(floor[name].p95)}`,
      '',
      `host p95 <= 2x: ${(hostSaves[name].p95 / floor[name].p95).toFixed(2)}x, ${verdict(hostSaves[name].p95 <= 2 * floor[name].p95)}`,
    ];
    const startAndMemoryRows = () => {
      const start = {
        first: [median(host.first), median(browser.first)],
        later: [median(host.later), median(browser.later)],
      };
      return [
        ['start to first figures, first run', ms(start.first[0]), ms(start.first[1]), `ratio <= 1.0: ${ratio(start.first)}, ${verdict(start.first[0] <= start.first[1])}`],
        ['start to first figures, later run', ms(start.later[0]), ms(start.later[1]), `ratio <= 1.0: ${ratio(start.later)}, ${verdict(start.later[0] <= start.later[1])}`],
        ['start to first figures, reference payload', ms(median(referenceStarts)), '', `< 2 s: ${verdict(median(referenceStarts) < 2000)}`],
        [
          'memory at rest (PSS, all processes)',
          `${hostMemory.mib.toFixed(0)} MiB in ${hostMemory.names.length}`,
          `${browserMemory.mib.toFixed(0)} MiB in ${browserMemory.names.length}`,
          `no more: ${verdict(hostMemory.mib <= browserMemory.mib)}`,
        ],
      ];
    };
    printTable([
      ['', 'desktop host', 'Chromium --app', 'goal'],
      ...(SAVES_ONLY ? [] : startAndMemoryRows()),
      ["main thread's longest gap while the window settles, before the saves", ms(hostSaves.settleGap), '', 'not a save'],
      saveRow('demo', 'demo state', ''),
      floorRow('demo', 'demo state'),
      gapRow('demo', 'demo state'),
      saveRow('large', '5,000 records', `host p95 < 20 ms: ${verdict(hostSaves.large.p95 < 20)}`),
      floorRow('large', '5,000 records'),
      gapRow('large', '5,000 records'),
      saveRow('reference', 'reference payload', ''),
      floorRow('reference', 'reference payload'),
      gapRow('reference', 'reference payload'),
      [`quick completion, click to toast, reference payload (median of ${COMPLETIONS})`, ms(completion.median), '', `< 400 ms: ${verdict(completion.median < 400)}`],
      ["  main thread's longest gap from the window's start to the first completion's toast", ms(completion.firstGap), '', 'the start included'],
      ["  main thread's longest gap during the later completions", ms(completion.gap), '', `<= 50 ms: ${verdict(completion.gap <= 50)}`],
    ]);
    if (SAVES_ONLY) return;
    console.log(`\nhost processes: ${hostMemory.names.join(', ')}`);
    console.log(`Chromium processes: ${browserMemory.names.join(', ')}`);
  } finally {
    driver?.stop();
    dist.close();
    screen.stop();
    for (const folder of folders) rmSync(folder, { recursive: true, force: true });
  }
}

await main();
