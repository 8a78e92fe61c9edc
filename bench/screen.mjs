// Start measured from outside, with nothing attached to the program: Xvfb keeps its screen in a
// file (-fbdir), which is read every few milliseconds from the launch on. The program has started
// when the screen first shows what it shows once it has settled (nothing changed for `settleMs`):
// for Pelvar that is the dashboard with its figures. Both programs are timed the same way.
//
// A change no wider than `NARROW_PX` pixels is not counted as a change of what the screen shows:
// WebKitGTK's overlay scrollbar draws its indicator when a page is first laid out and fades it out
// over some three seconds after a second's wait, a 5-pixel column that would otherwise hold the
// settled moment back by four seconds after the figures are on screen (a blinking caret would be
// the same).
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, openSync, readSync, closeSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { frameKeeper } from './frames.mjs';
import { sleep, waitUntil } from './timing.mjs';

const NARROW_PX = 24;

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
  const layout = screenLayout(previous);
  const frames = frameKeeper(layout);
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
        // The whole box only when the frames are kept: otherwise the search stops once it is wide.
        const box = changedBox(layout, previous, current, process.env.PELVAR_BENCH_FRAMES ? Infinity : NARROW_PX);
        frames.keep(now - started, current, box);
        if (box.right - box.left >= NARROW_PX) {
          changes.push([now - started, createHash('sha1').update(current).digest('hex')]);
          lastChange = now;
        }
        [previous, current] = [current, previous];
      }
      await sleep(everyMs);
    }
  } finally {
    closeSync(fd);
    frames.write();
  }
  const final = changes[changes.length - 1][1];
  return { ms: changes.find(([, digest]) => digest === final)[0], launched };
}

/**
 * Waits until no pixel of the screen has changed for `stillMs`: the program has drawn all it meant
 * to, and the X server has put all of it on the screen (narrow changes count here too).
 */
export async function screenStill(screenFile, { stillMs = 2000, timeoutMs = 30_000, everyMs = 50 } = {}) {
  const size = statSync(screenFile).size;
  const fd = openSync(screenFile, 'r');
  let previous = Buffer.alloc(size);
  let current = Buffer.alloc(size);
  try {
    readSync(fd, previous, 0, size, 0);
    const started = performance.now();
    let lastChange = started;
    while (performance.now() - lastChange < stillMs) {
      if (performance.now() - started > timeoutMs) throw new Error('the screen never stood still');
      await sleep(everyMs);
      readSync(fd, current, 0, size, 0);
      if (!current.equals(previous)) lastChange = performance.now();
      [previous, current] = [current, previous];
    }
  } finally {
    closeSync(fd);
  }
}

/** Where the pixels of an XWD screen dump start, and the bytes of a row and of a pixel. */
function screenLayout(dump) {
  const headerSize = dump.readUInt32BE(0);
  const colours = dump.readUInt32BE(19 * 4);
  return { start: headerSize + colours * 12, height: dump.readUInt32BE(5 * 4), row: dump.readUInt32BE(12 * 4), pixel: dump.readUInt32BE(11 * 4) / 8 };
}

/** The first index at which `a` and `b` differ, searching [from, to) with native compares (they differ somewhere in it). */
function firstDifference(a, b, from, to) {
  let [low, high] = [from, to]; // a and b agree before `low` and differ before `high`
  while (high - low > 1) {
    const middle = (low + high) >> 1;
    if (a.subarray(low, middle).equals(b.subarray(low, middle))) low = middle;
    else high = middle;
  }
  return low;
}

function lastDifference(a, b, from, to) {
  let [low, high] = [from, to]; // a and b agree from `high` on and differ from `low` on
  while (high - low > 1) {
    const middle = (low + high) >> 1;
    if (a.subarray(middle, high).equals(b.subarray(middle, high))) high = middle;
    else low = middle;
  }
  return low;
}

/**
 * The box of the pixels that differ between two dumps, searched row by row; the search stops once
 * the box is `stopWidth` wide (the columns are then all that is sure). A change no wider than
 * NARROW_PX is a narrow one.
 */
function changedBox({ start, height, row, pixel }, before, after, stopWidth) {
  const box = { left: Infinity, right: -Infinity, top: Infinity, bottom: -Infinity };
  for (let y = 0; y < height; y++) {
    const [from, to] = [start + y * row, start + (y + 1) * row];
    if (before.subarray(from, to).equals(after.subarray(from, to))) continue;
    box.left = Math.min(box.left, Math.floor((firstDifference(before, after, from, to) - from) / pixel));
    box.right = Math.max(box.right, Math.floor((lastDifference(before, after, from, to) - from) / pixel));
    box.top = Math.min(box.top, y);
    box.bottom = y;
    if (box.right - box.left >= stopWidth) break;
  }
  return box;
}
