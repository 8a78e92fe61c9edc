// Pelvar's desktop host beside Chromium in app mode, on the same built interface, in one run:
// start to the dashboard's first figure, memory at rest, and the save round trip of the store each
// one uses. Prints one table; see README.md for what each figure means.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, rmSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromiumMemoryAtRest, newProfile, serveDist, startChromium } from './chromium.mjs';
import { hostMemoryAtRest, newDataHome, startHostDriver } from './host.mjs';
import { largePayloadText } from './payloads.mjs';
import { median, percentile, waitUntil } from './timing.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const RELEASE_HOST = path.join(repo, 'build/host-release/pelvar');
const AUTOMATED_HOST = path.join(repo, 'build/host-bench/pelvar');
const STARTS = 5;
const SAVES = 200;
const WARMUP = 10;
const SETTLE_MS = 10_000;

async function startXvfb() {
  for (let n = 200 + Math.floor(Math.random() * 500); n < 1000; n++) {
    if (existsSync(`/tmp/.X${n}-lock`)) continue;
    const xvfb = spawn('Xvfb', [`:${n}`, '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
    await waitUntil('Xvfb', () => xvfb.exitCode !== null || existsSync(`/tmp/.X11-unix/X${n}`), 10_000, 50);
    if (xvfb.exitCode === null) return { display: `:${n}`, stop: () => xvfb.kill() };
  }
  throw new Error('no free X display');
}

/** Starts `STARTS` times on a new folder each (first run), then `STARTS` times on the first one (later run). */
async function measureStarts(start, newFolder) {
  const first = [];
  const later = [];
  const folder = newFolder();
  for (let i = 0; i < STARTS; i++) {
    const run = await start(i === 0 ? folder : newFolder());
    first.push(run.startMs);
    await run.stop();
  }
  for (let i = 0; i < STARTS; i++) {
    const run = await start(folder);
    later.push(run.startMs);
    await run.stop();
  }
  return { first, later, folder };
}

/** Save round trips in a new run on `folder`, each payload in turn. */
async function measureSaves(start, folder, payloads) {
  const open = await start(folder);
  const result = {};
  for (const [name, text] of Object.entries(payloads)) {
    const times = await open.saves(text, SAVES, WARMUP);
    if (!Array.isArray(times)) throw new Error(`saves failed: ${JSON.stringify(times)}`);
    result[name] = { p50: percentile(times, 50), p95: percentile(times, 95) };
  }
  await open.stop();
  return result;
}

const ms = (value) => `${value.toFixed(1)} ms`;
const kib = (text) => `${(Buffer.byteLength(text) / 1024).toFixed(1)} KiB`;

function printTable(rows) {
  const widths = [0, 1, 2, 3].map((i) => Math.max(...rows.map((row) => (row[i] ?? '').length)));
  for (const row of rows) console.log(row.map((cell, i) => (cell ?? '').padEnd(widths[i])).join('  ').trimEnd());
}

async function main() {
  const xvfb = await startXvfb();
  const dist = await serveDist(path.join(repo, 'dist'));
  const folders = [];
  let driver;
  const track = (make) => () => {
    const folder = make();
    folders.push(folder);
    return folder;
  };
  try {
    driver = await startHostDriver(xvfb.display, AUTOMATED_HOST);
    const startHost = (folder) => driver.start(folder);
    const startBrowser = (profile) => startChromium(xvfb.display, dist.origin, profile);
    const host = await measureStarts(startHost, track(newDataHome));
    const browser = await measureStarts(startBrowser, track(newProfile));

    // At rest with the demo business on screen, nothing attached, the shipped release build.
    const hostMemory = await hostMemoryAtRest(xvfb.display, RELEASE_HOST, host.folder, SETTLE_MS);
    const browserMemory = await chromiumMemoryAtRest(xvfb.display, dist.origin, browser.folder, SETTLE_MS);

    const database = path.join(host.folder, 'com.pelvar.app/pelvar.db');
    const demo = execFileSync('sqlite3', ['-readonly', database, 'SELECT payload FROM app_state WHERE id = 1'], { encoding: 'utf8' }).replace(/\n$/, '');
    const payloads = { demo, large: largePayloadText(demo) };
    const hostSaves = await measureSaves(startHost, host.folder, payloads);
    const browserSaves = await measureSaves(startBrowser, browser.folder, payloads);

    const webkit = execFileSync('pkg-config', ['--modversion', 'webkit2gtk-4.1'], { encoding: 'utf8' }).trim();
    const chromiumVersion = execFileSync('/usr/bin/chromium', ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
    console.log(`Pelvar host (WebKitGTK ${webkit}) beside ${chromiumVersion} --app, under Xvfb 1920x1080`);
    console.log(`starts: median of ${STARTS}; saves: ${SAVES} after ${WARMUP} unmeasured; memory: PSS ${SETTLE_MS / 1000} s after launch\n`);
    const verdict = (met) => (met ? 'met' : 'NOT met');
    const firstHost = median(host.first);
    const laterHost = median(host.later);
    printTable([
      ['', 'desktop host', 'Chromium --app', 'goal'],
      ['start to first figures, first run', ms(firstHost), ms(median(browser.first)), `no slower: ${verdict(firstHost <= median(browser.first))}`],
      ['start to first figures, later run', ms(laterHost), ms(median(browser.later)), `no slower: ${verdict(laterHost <= median(browser.later))}`],
      [
        'memory at rest (PSS, all processes)',
        `${hostMemory.mib.toFixed(0)} MiB in ${hostMemory.names.length}`,
        `${browserMemory.mib.toFixed(0)} MiB in ${browserMemory.names.length}`,
        `no more: ${verdict(hostMemory.mib <= browserMemory.mib)}`,
      ],
      [`save p50 / p95, demo state (${kib(payloads.demo)})`, `${ms(hostSaves.demo.p50)} / ${ms(hostSaves.demo.p95)}`, `${ms(browserSaves.demo.p50)} / ${ms(browserSaves.demo.p95)}`, ''],
      [
        `save p50 / p95, 5,000 records (${kib(payloads.large)})`,
        `${ms(hostSaves.large.p50)} / ${ms(hostSaves.large.p95)}`,
        `${ms(browserSaves.large.p50)} / ${ms(browserSaves.large.p95)}`,
        `host p95 < 20 ms: ${verdict(hostSaves.large.p95 < 20)}`,
      ],
    ]);
    console.log(`\nhost processes: ${hostMemory.names.join(', ')}`);
    console.log(`Chromium processes: ${browserMemory.names.join(', ')}`);
  } finally {
    driver?.stop();
    dist.close();
    xvfb.stop();
    for (const folder of folders) rmSync(folder, { recursive: true, force: true });
  }
}

await main();
