// The import benchmark in Debian's Chromium: our reader beside SheetJS on one generated order list
// of 100,000 orders, then applying 100,000 orders into a state of 100,000. Prints the figures as a
// table. Run it through bench/import/run (which builds the page first).
//
// Each read runs in a browser of its own, so that one reader's garbage and compiled code never help
// or hinder the other: the page loads, fetches the file and loads both readers' code, then one read
// is timed. Peak memory is the renderer process's high-water mark of resident memory (VmHWM) gained
// during that read: it counts the JavaScript heap and everything outside it (array buffers, the
// parser's own memory) alike.
import { readFileSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { serveDist } from '../chromium.mjs';
import { processTree } from '../processes.mjs';
import { median } from '../timing.mjs';

const ORDERS = 100_000;
const ROUNDS = Number(process.env.ROUNDS ?? 3);
const PAGE_DIR = resolve('build/bench-import');
const FLAGS = ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run'];

function statusKiB(pid, field) {
  try {
    const match = new RegExp(`^${field}:\\s+(\\d+) kB$`, 'm').exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
    return match ? Number(match[1]) : 0;
  } catch {
    return 0;
  }
}

function rendererPids(root) {
  return processTree(root)
    .map(({ pid }) => pid)
    .filter((pid) => {
      try {
        return readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer');
      } catch {
        return false;
      }
    });
}

async function withPage(origin, work) {
  const server = await chromium.launchServer({ executablePath: '/usr/bin/chromium', args: FLAGS });
  const browser = await chromium.connect(server.wsEndpoint());
  try {
    const page = await browser.newPage();
    await page.goto(origin);
    await page.waitForFunction(() => window.bench !== undefined);
    return await work(page, server.process().pid);
  } finally {
    await browser.close();
    await server.close();
  }
}

/** One timed read by `reader` in a fresh browser: its milliseconds and the renderer's peak gain in MiB. */
function measureRead(origin, reader) {
  return withPage(origin, async (page, browserPid) => {
    await page.evaluate(() => window.bench.prepare());
    const pids = rendererPids(browserPid);
    const before = new Map(pids.map((pid) => [pid, statusKiB(pid, 'VmHWM')]));
    const result = await page.evaluate((name) => window.bench[name](), reader);
    const gainKiB = Math.max(...pids.map((pid) => statusKiB(pid, 'VmHWM') - before.get(pid)));
    return { ...result, peakGainMiB: gainKiB / 1024 };
  });
}

const served = await serveDist(PAGE_DIR);
try {
  const base64 = await withPage(served.origin, (page) => page.evaluate((n) => window.bench.orderList(n), ORDERS));
  const workbook = Buffer.from(base64, 'base64');
  writeFileSync(resolve(PAGE_DIR, 'orders.xlsx'), workbook);

  const runs = { ours: [], sheetjs: [] };
  for (let round = 0; round < ROUNDS; round++) {
    for (const reader of round % 2 ? ['sheetjs', 'ours'] : ['ours', 'sheetjs']) runs[reader].push(await measureRead(served.origin, reader));
  }
  const apply = await withPage(served.origin, (page) => page.evaluate(() => window.bench.apply(100_000, 100_000, 5)));

  const row = (name, list) => {
    const ms = median(list.map((r) => r.ms));
    const mib = median(list.map((r) => r.peakGainMiB));
    return { name, ms, mib, text: `| ${name} | ${Math.round(ms)} ms | ${Math.round(mib)} MiB |` };
  };
  const ours = row('Pelvar reader (saxes + fflate)', runs.ours);
  const sheetjs = row('SheetJS 0.20.3 (dense, cellDates)', runs.sheetjs);
  console.log(`Order list: ${ORDERS} orders, ${(workbook.length / 1048576).toFixed(1)} MiB .xlsx; orders read: ${runs.ours[0].orders}, rows read by SheetJS: ${runs.sheetjs[0].rows}`);
  console.log(`Median of ${ROUNDS} reads, each in a fresh browser:`);
  console.log('| reader | time | peak memory gained |\n|---|---|---|');
  console.log(ours.text);
  console.log(sheetjs.text);
  console.log(`Ratio ours / SheetJS: time ${(ours.ms / sheetjs.ms).toFixed(2)}, peak memory ${(ours.mib / sheetjs.mib).toFixed(2)}`);
  console.log(`Apply 100,000 orders (half known) into 100,000 imported: median ${Math.round(median(apply.times))} ms of ${apply.times.length} (${apply.times.map(Math.round).join(', ')} ms); summary ${JSON.stringify(apply.summary)}`);
} finally {
  served.close();
}
