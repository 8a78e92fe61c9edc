// Two host builds side by side, saving or completing in turn: both windows stay open at once, each
// on a folder of its own, and every round times one save (or one quick completion) in each, the
// order swapped every other round. On a machine others load, both builds then see the same load
// from one moment to the next; the median of the paired differences says which is quicker.
//
//   node bench/saves-side-by-side.mjs reference|reference-new|large|completion ROUNDS build-a/pelvar build-b/pelvar
//
// reference: saves of the reference payload, large: of the 5,000-record payload (each a load then
// the upsert, as in compare.mjs, the text alternating with itself one space longer),
// reference-new: the reference payload alternating with itself one space longer at its start, so
// that every part of it is new to the page at every save (see SAVED_TEXTS in host.mjs), completion:
// the first open incoming row of the dashboard completed on the reference payload, from the click
// to its toast. Both builds must be Release builds with the test hooks (the automation switch).
import { execFileSync } from 'node:child_process';
import { readFileSync, rmSync } from 'node:fs';
import path from 'node:path';

import { folderStoring, newDataHome, startHostDriver } from './host.mjs';
import { largePayloadText } from './payloads.mjs';
import { referencePayloadText } from './reference-payload.mjs';
import { startScreen } from './screen.mjs';
import { percentile, sleep } from './timing.mjs';

const [kind, roundsText, ...builds] = process.argv.slice(2);
if (!['reference', 'reference-new', 'large', 'completion'].includes(kind) || builds.length !== 2) {
  console.error('usage: node bench/saves-side-by-side.mjs reference|reference-new|large|completion ROUNDS build-a/pelvar build-b/pelvar');
  process.exit(2);
}
const rounds = Number(roundsText);
/** Ample time for a window's checkpoint after a save of the reference payload. */
const CHECKPOINT_MS = 2000;
const TODAY = new Date().toLocaleDateString('sv-SE', { timeZone: 'Europe/Istanbul' });

const screen = await startScreen();
const folders = [];
const opened = [];
try {
  // A first start writes the demo state, which the 5,000-record payload is made from.
  const demoFolder = newDataHome();
  folders.push(demoFolder);
  const first = await startHostDriver(screen.display, builds[0]);
  await (await first.start(demoFolder)).stop();
  first.stop();
  const demo = execFileSync('sqlite3', ['-readonly', path.join(demoFolder, 'com.pelvar.app/pelvar.db'), 'SELECT payload FROM app_state WHERE id = 1'], {
    encoding: 'utf8',
  }).replace(/\n$/, '');
  const reference = referencePayloadText({ today: TODAY });

  for (const build of builds) {
    const driver = await startHostDriver(screen.display, build);
    const open = await driver.start(folderStoring(demoFolder, kind === 'completion' ? reference : demo, () => {
      const folder = newDataHome();
      folders.push(folder);
      return folder;
    }));
    // Places the texts in the page (and saves each once, unmeasured).
    if (kind !== 'completion') await open.saves(kind === 'large' ? largePayloadText(demo) : reference, 2, 0, kind === 'reference-new');
    opened.push({ build, driver, open, from: open.now(), times: [] });
  }
  for (let round = 0; round < rounds; round++) {
    for (const side of round % 2 === 0 ? opened : [...opened].reverse()) {
      const times = kind === 'completion' ? await side.open.completions(1) : await side.open.placedSaves(1, round);
      const time = Array.isArray(times) ? times[0] : undefined;
      if (typeof time !== 'number') throw new Error(`${side.build}: ${JSON.stringify(times)}`);
      side.times.push(time);
      // After answering a save of the reference payload a window copies its 37 MB of log into
      // its database and syncs it; the other window's next save waits until that is done, so
      // that it does not share the disk with it.
      if (kind !== 'large') await sleep(CHECKPOINT_MS);
    }
  }
  const load = readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
  console.log(`${kind}, ${rounds} rounds, load average at the end ${load}`);
  for (const side of opened) {
    const gap = side.open.mainThreadGap(side.from, side.open.now());
    console.log(`${side.build}: p50 ${percentile(side.times, 50).toFixed(1)} ms, p95 ${percentile(side.times, 95).toFixed(1)} ms, main thread's longest gap ${gap.toFixed(0)} ms`);
  }
  const differences = opened[1].times.map((time, i) => time - opened[0].times[i]);
  console.log(`second minus first, paired: median ${percentile(differences, 50).toFixed(1)} ms`);
} finally {
  for (const side of opened) {
    await side.open.stop().catch(() => undefined);
    side.driver.stop();
  }
  screen.stop();
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
}
