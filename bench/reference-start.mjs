// The release host's start on the reference payload alone, for one build or several side by side:
// each build is started in turn on the same folder, `rounds` times, and the median of each is
// printed. Timed on the screen as in compare.mjs (nothing attached to the program).
//
//   node bench/reference-start.mjs [rounds] build/host-release/pelvar [other/pelvar …]
import { execFileSync } from 'node:child_process';
import { rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { hostStartOnScreen, newDataHome } from './host.mjs';
import { referencePayloadText } from './reference-payload.mjs';
import { startScreen } from './screen.mjs';
import { median } from './timing.mjs';

const TODAY = new Date().toLocaleDateString('sv-SE', { timeZone: 'Europe/Istanbul' });
// The loading screen of this payload can stay unchanged longer than the usual 5 s.
const SETTLE_MS = 15_000;

/** A data folder whose row 1 holds `text`: a first start makes the database, the text replaces its state. */
async function referenceFolder(screen, binary, text) {
  const folder = newDataHome();
  await hostStartOnScreen(screen, binary, folder);
  const database = path.join(folder, 'com.pelvar.app/pelvar.db');
  const textFile = path.join(folder, 'payload.json');
  writeFileSync(textFile, text);
  execFileSync('sqlite3', [database, `UPDATE app_state SET payload = readfile('${textFile}') WHERE id = 1`]);
  rmSync(textFile);
  return folder;
}

async function main() {
  const args = process.argv.slice(2);
  const rounds = /^\d+$/.test(args[0] ?? '') ? Number(args.shift()) : 3;
  const binaries = args.length > 0 ? args : ['build/host-release/pelvar'];
  const screen = await startScreen();
  const folder = await referenceFolder(screen, binaries[0], referencePayloadText({ today: TODAY }));
  const times = binaries.map(() => []);
  try {
    for (let round = 0; round < rounds; round++) {
      for (const [i, binary] of binaries.entries()) times[i].push(await hostStartOnScreen(screen, binary, folder, SETTLE_MS));
      console.error(`round ${round + 1}: ${times.map((t) => Math.round(t.at(-1))).join(' / ')} ms`);
    }
  } finally {
    screen.stop();
    rmSync(folder, { recursive: true, force: true });
  }
  const load = execFileSync('cat', ['/proc/loadavg'], { encoding: 'utf8' }).split(' ').slice(0, 3).join(' ');
  for (const [i, binary] of binaries.entries()) {
    console.log(`${binary}: median ${Math.round(median(times[i]))} ms of ${rounds} (${times[i].map(Math.round).join(', ')})`);
  }
  console.log(`load average at the end ${load}`);
}

await main();
