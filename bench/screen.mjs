// Start measured from outside, with nothing attached to the program: Xvfb keeps its screen in a
// file (-fbdir), which is read every few milliseconds from the launch on. The program has started
// when the screen first shows what it shows once it has settled (nothing changed for `settleMs`):
// for Pelvar that is the dashboard with its figures. Both programs are timed the same way.
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, openSync, readSync, closeSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { sleep, waitUntil } from './timing.mjs';

/** An X server whose screen can be read as a file. */
export async function startScreen() {
  const folder = mkdtempSync(path.join(tmpdir(), 'pelvar-bench-screen-'));
  for (let n = 200 + Math.floor(Math.random() * 500); n < 1000; n++) {
    if (existsSync(`/tmp/.X${n}-lock`)) continue;
    const xvfb = spawn('Xvfb', [`:${n}`, '-screen', '0', '1920x1080x24', '-nolisten', 'tcp', '-fbdir', folder], { stdio: 'ignore' });
    await waitUntil('Xvfb', () => xvfb.exitCode !== null || existsSync(`/tmp/.X11-unix/X${n}`), 10_000, 50);
    if (xvfb.exitCode !== null) continue;
    const file = path.join(folder, 'Xvfb_screen0');
    return {
      display: `:${n}`,
      file,
      stop: () => {
        xvfb.kill();
        rmSync(folder, { recursive: true, force: true });
      },
    };
  }
  throw new Error('no free X display');
}

/**
 * Calls `launch()` and watches the screen until it has not changed for `settleMs`; answers the
 * milliseconds from the launch to the first moment the screen looked as it does at the end, and
 * what `launch` gave (to stop it).
 */
export async function timeToSettledScreen(screenFile, launch, { settleMs = 5000, timeoutMs = 60_000, everyMs = 4 } = {}) {
  const size = statSync(screenFile).size;
  const fd = openSync(screenFile, 'r');
  let previous = Buffer.alloc(size);
  let current = Buffer.alloc(size);
  readSync(fd, previous, 0, size, 0);
  const changes = []; // [ms since launch, digest of the screen from then on]
  const started = performance.now();
  const launched = launch();
  try {
    let lastChange = started;
    while (performance.now() - lastChange < settleMs || changes.length === 0) {
      if (performance.now() - started > timeoutMs) throw new Error('the screen never settled');
      readSync(fd, current, 0, size, 0);
      if (!current.equals(previous)) {
        const now = performance.now();
        changes.push([now - started, createHash('sha1').update(current).digest('hex')]);
        lastChange = now;
        [previous, current] = [current, previous];
      }
      await sleep(everyMs);
    }
  } finally {
    closeSync(fd);
  }
  const final = changes[changes.length - 1][1];
  return { ms: changes.find(([, digest]) => digest === final)[0], launched };
}
