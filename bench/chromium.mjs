// Chromium's side: the same built interface (dist/) served over HTTP on 127.0.0.1 and opened as an
// app window (`chromium --app=...`), the alternative a user would pick. Its store is local storage.
// Saves are measured through the DevTools protocol; starts and memory with nothing attached.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve, sep } from 'node:path';
import { chromium } from 'playwright-core';

import { treeMemory } from './processes.mjs';
import { timeToSettledScreen } from './screen.mjs';
import { FIGURES_SHOWN, sleep, waitUntil } from './timing.mjs';

const CHROMIUM = '/usr/bin/chromium';
const STORAGE_KEY = 'pelvar:v1';
const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.woff2': 'font/woff2',
};
// What a root user needs to start it at all, and no first-run screens in a new profile.
const FLAGS = ['--no-sandbox', '--no-first-run', '--no-default-browser-check', '--password-store=basic'];

/** Serves dist/ as the host does: unknown paths get the page shell. `extra` maps paths to texts served besides. */
export async function serveDist(dist, extra = {}) {
  if (!existsSync(join(dist, 'index.html'))) throw new Error('dist/ is missing: run `npm run build` first');
  const server = createServer(async (request, response) => {
    const added = extra[request.url ?? ''];
    if (added !== undefined) {
      response.writeHead(200, { 'Content-Type': 'application/json; charset=utf-8' });
      response.end(added);
      return;
    }
    const candidate = resolve(dist, `.${decodeURIComponent((request.url ?? '/').split(/[?#]/)[0])}`);
    const file = candidate.startsWith(dist + sep) && extname(candidate) && existsSync(candidate) ? candidate : join(dist, 'index.html');
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': CONTENT_TYPES[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(500).end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { origin: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export const newProfile = () => mkdtempSync(join(tmpdir(), 'pelvar-bench-chromium-'));

function launch(display, origin, profile, extra = []) {
  return spawn(CHROMIUM, [...FLAGS, ...extra, `--user-data-dir=${profile}`, `--app=${origin}`], {
    env: { ...process.env, DISPLAY: display },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
}

function stopChromium(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => {
    const timer = setTimeout(() => child.kill('SIGKILL'), 10_000);
    child.once('exit', () => {
      clearTimeout(timer);
      done();
    });
    child.kill('SIGTERM');
  });
}

/** Launches Chromium in app mode and measures from the launch to the dashboard's first figure. */
export async function startChromium(display, origin, profile) {
  const started = performance.now();
  const child = launch(display, origin, profile, ['--remote-debugging-port=0']);
  let log = '';
  const endpoint = await new Promise((found, failed) => {
    child.stderr.on('data', (chunk) => {
      log += chunk;
      const match = /DevTools listening on (ws:\S+)/.exec(log);
      if (match) found(match[1]);
    });
    child.once('exit', () => failed(new Error(`chromium ended early:\n${log}`)));
  });
  const browser = await chromium.connectOverCDP(endpoint);
  const context = browser.contexts()[0];
  let page;
  await waitUntil('the app window', () => (page = context.pages().find((p) => p.url().startsWith(origin))) !== undefined);
  await waitUntil('the dashboard', () => page.evaluate(FIGURES_SHOWN).catch(() => false));
  const startMs = performance.now() - started;

  return {
    startMs,
    /** Durations of `count` writes of `text` (and of it one space longer, in turn) under the store's key, as the local-storage store saves. */
    saves: (text, count, warmup) =>
      page.evaluate(
        ([key, value, n, skip]) => {
          // Alternating with a text one space longer, as the host's saves do.
          const values = [value, value + ' '];
          values.forEach((t) => t.charCodeAt(t.length - 1));
          const times = [];
          for (let i = 0; i < skip + n; i++) {
            const begun = performance.now();
            localStorage.setItem(key, values[i % 2]);
            if (i >= skip) times.push(performance.now() - begun);
          }
          return times;
        },
        [STORAGE_KEY, text, count, warmup],
      ),
    stop: async () => {
      await browser.close().catch(() => undefined);
      await stopChromium(child);
    },
  };
}

/** Milliseconds from launching Chromium's app window (as large as the host's) to its settled first screen. */
export async function chromiumStartOnScreen(screen, origin, profile) {
  const { ms, launched } = await timeToSettledScreen(screen.file, () => {
    const child = launch(screen.display, origin, profile, ['--window-size=1440,900']);
    child.stderr.resume();
    return child;
  });
  await stopChromium(launched);
  return ms;
}

/** PSS of Chromium's processes once the app window has shown the dashboard and settled. */
export async function chromiumMemoryAtRest(display, origin, profile, settleMs) {
  const child = launch(display, origin, profile);
  await sleep(settleMs);
  const memory = treeMemory(child.pid);
  await stopChromium(child);
  return memory;
}
