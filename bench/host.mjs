// The desktop host's side: saves measured through WebKitGTK's WebDriver on the build with the
// automation switch (the same Release build otherwise); starts and memory of the shipped release
// build started as a user starts it, with nothing attached.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { processesWithEnvironment, treeMemory } from './processes.mjs';
import { timeToSettledScreen } from './screen.mjs';
import { FIGURES_SHOWN, sleep, waitUntil } from './timing.mjs';

export const DATABASE = 'sqlite:pelvar.db';
const SAVES_PER_REQUEST = 10;
// The statement the interface's SQLite store sends for every save.
export const UPSERT =
  'INSERT INTO app_state (id, payload, updated_at) VALUES (1, $1, CURRENT_TIMESTAMP) ' +
  'ON CONFLICT(id) DO UPDATE SET payload = $1, updated_at = CURRENT_TIMESTAMP';

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

/**
 * One WebDriver command. Sent with node:http rather than fetch: fetch gives up on an answer that
 * takes over five minutes to begin, and a script measuring a large business in the window may.
 */
function webdriver(base, method, route, body) {
  const text = body === undefined ? undefined : JSON.stringify(body);
  return new Promise((resolve, reject) => {
    const request = http.request(`${base}${route}`, {
      method,
      headers: text === undefined ? {} : { 'content-type': 'application/json', 'content-length': Buffer.byteLength(text) },
    });
    request.on('error', reject);
    request.on('response', (response) => {
      let answer = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => (answer += chunk));
      response.on('error', reject);
      response.on('end', () => {
        try {
          const parsed = JSON.parse(answer);
          if (response.statusCode >= 400) reject(new Error(`WebDriver ${method} ${route}: ${JSON.stringify(parsed.value ?? parsed)}`));
          else resolve(parsed.value);
        } catch (error) {
          reject(error);
        }
      });
    });
    request.end(text);
  });
}

export const newDataHome = () => mkdtempSync(path.join(tmpdir(), 'pelvar-bench-'));

/**
 * A copy of the host's data folder `source`, made in `newFolder()`, whose stored state is `text`.
 * The copy is put back into write-ahead-log mode, the mode of every database the host creates:
 * VACUUM INTO writes a rollback-journal database, which the host keeps as it finds it, and whose
 * commits with synchronous FULL write each page twice and sync more often (a save of the
 * reference payload took some 0.4 s longer).
 */
export function folderStoring(source, text, newFolder) {
  const folder = newFolder();
  const app = path.join(folder, 'com.pelvar.app');
  mkdirSync(app, { recursive: true });
  const database = path.join(app, 'pelvar.db');
  execFileSync('sqlite3', [path.join(source, 'com.pelvar.app/pelvar.db'), `VACUUM INTO '${database}'`]);
  const mode = execFileSync('sqlite3', [database, 'PRAGMA journal_mode = WAL'], { encoding: 'utf8' }).trim();
  if (mode !== 'wal') throw new Error(`${database}: journal mode ${mode}, not wal`);
  const textFile = path.join(folder, 'payload.json');
  writeFileSync(textFile, text);
  execFileSync('sqlite3', [database, `UPDATE app_state SET payload = readfile('${textFile}') WHERE id = 1`]);
  rmSync(textFile);
  return folder;
}

// In the page: the text and the same text one space longer, which the saves alternate, so that
// every save writes the whole payload anew (SQLite rewrites in place only the pages of a row whose
// bytes changed). The space goes at the end, or at the start (spaceFirst): the page sends again
// the parts of a long text that its last request sent, so a space at the end leaves all but the
// last part as they were, as a change that spares the year of orders does, and a space at the
// start makes every part new, as a save after an import does. Each is laid out in one piece
// first, as a text the store hands over would be.
const SAVED_TEXTS = `const [text, spaceFirst] = arguments;
  window.__benchTexts = [text, spaceFirst ? ' ' + text : text + ' '];
  window.__benchTexts.forEach((t) => t.charCodeAt(t.length - 1));`;

const COMPLETED = 'İşlem tamamlandı ve yerel olarak kaydedildi.';
/** In the page: the first open incoming row completed, timed from the click to the toast that says it was stored. */
const COMPLETE_ONE = `const [text, done] = arguments;
  const toast = () => document.querySelector('.toast')?.textContent.includes(text) ?? false;
  const until = (test) => new Promise((found) => {
    if (test()) return found(performance.now());
    const observer = new MutationObserver(() => {
      if (!test()) return;
      observer.disconnect();
      found(performance.now());
    });
    observer.observe(document, { subtree: true, childList: true, characterData: true });
  });
  (async () => {
    await until(() => !document.querySelector('.toast'));
    const button = document.querySelector('.flow-pane--in .row-action');
    if (!button) return 'no open incoming row';
    const begun = performance.now();
    button.click();
    return (await until(toast)) - begun;
  })().then(done, (error) => done(String(error)));`;

/** The monotonic clock the host's heartbeat writes (CLOCK_MONOTONIC on Linux), in microseconds. */
const monotonicMicroseconds = () => Number(process.hrtime.bigint() / 1000n);

/** Milliseconds of the longest gap in the heartbeat log that overlaps [from, to] (microseconds). */
function longestGap(log, from, to) {
  let longest = 0;
  const text = existsSync(log) ? readFileSync(log, 'utf8') : '';
  for (const line of text.split('\n').filter(Boolean)) {
    const [end, gap] = line.split(' ').map(Number);
    if (end >= from && end - gap <= to) longest = Math.max(longest, gap / 1000);
  }
  return longest;
}

/** One WebKitWebDriver on `display`; each `start` launches the host on a data folder. */
export async function startHostDriver(display, automatedBinary) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env: { ...process.env, DISPLAY: display }, stdio: ['ignore', 'ignore', 'pipe'] });
  // The host's own reports reach the driver's error stream; the last of them explain a failure.
  let log = '';
  driver.stderr.on('data', (chunk) => (log = (log + chunk).slice(-4000)));
  const base = `http://127.0.0.1:${port}`;
  await waitUntil('WebKitWebDriver', () => fetch(`${base}/status`).then((r) => r.ok, () => false), 20_000, 100);

  /**
   * Durations of `count` saves of the texts placed in the page, timed in the page; the first of
   * them saves the text (`first` even) or the one a space longer (odd), and they alternate.
   */
  const savesInPage = (route, count, first) =>
    webdriver(base, 'POST', `${route}/execute/async`, {
      script: `const [count, first, db, query, done] = arguments;
        (async () => {
          const bridge = window.__PELVAR_BRIDGE__;
          const times = [];
          for (let i = 0; i < count; i++) {
            const begun = performance.now();
            const name = await bridge.invoke('plugin:sql|load', { db });
            await bridge.invoke('plugin:sql|execute', { db: name, query, values: [window.__benchTexts[(first + i) % 2]] });
            times.push(performance.now() - begun);
          }
          return times;
        })().then(done, (error) => done({ error: String(error) }));`,
      args: [count, first, DATABASE, UPSERT],
    }).catch((error) => {
      throw new Error(`${error.message}\n${log}`);
    });

  /** Launches the host and measures from the launch to the dashboard's first figure. */
  async function start(dataHome) {
    const heartbeatLog = path.join(dataHome, 'heartbeat.log');
    const started = performance.now();
    const { sessionId } = await webdriver(base, 'POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': {
            binary: '/usr/bin/env',
            args: [`XDG_DATA_HOME=${dataHome}`, `PELVAR_TEST_HEARTBEAT_LOG=${heartbeatLog}`, automatedBinary, '--automation'],
          },
          timeouts: { script: 600_000 },
        },
      },
    });
    const route = `/session/${sessionId}`;
    await waitUntil('the dashboard', () => webdriver(base, 'POST', `${route}/execute/sync`, { script: `return ${FIGURES_SHOWN};`, args: [] }), 120_000);
    const startMs = performance.now() - started;

    const session = {
      startMs,
      /** Runs `script` in the page as an asynchronous WebDriver script (its last argument is the callback). */
      run: (script, args) => webdriver(base, 'POST', `${route}/execute/async`, { script, args }),
      /** Loads the page anew, as the user's reload would. */
      reload: () => webdriver(base, 'POST', `${route}/refresh`, {}),
      /**
       * Durations of `count` saves of `text` (see SAVED_TEXTS for `spaceFirst`), each a load then
       * the upsert, as the store sends them; asked in batches, so that no one WebDriver request
       * outlasts the HTTP client's wait.
       * The text is placed in the page first (WebDriver's arguments cross the window's main
       * thread), and `lastSavesGap` then holds the main thread's longest gap during the saves.
       */
      saves: async (text, count, warmup, spaceFirst = false) => {
        await webdriver(base, 'POST', `${route}/execute/sync`, { script: SAVED_TEXTS, args: [text, spaceFirst] });
        const from = monotonicMicroseconds();
        const times = [];
        for (let done = 0; done < warmup + count; done += SAVES_PER_REQUEST) {
          const batch = await savesInPage(route, Math.min(SAVES_PER_REQUEST, warmup + count - done), done);
          if (!Array.isArray(batch)) return batch;
          times.push(...batch);
        }
        session.lastSavesGap = longestGap(heartbeatLog, from, monotonicMicroseconds());
        return times.slice(warmup);
      },
      /** Durations of `count` saves of the texts `saves` placed, the first of them `first` (see savesInPage). */
      placedSaves: (count, first) => savesInPage(route, count, first),
      /** Times of `count` quick completions of the first open incoming row, each from the click to its toast. */
      completions: async (count) => {
        const times = [];
        for (let i = 0; i < count; i++) {
          const time = await webdriver(base, 'POST', `${route}/execute/async`, { script: COMPLETE_ONE, args: [COMPLETED] });
          if (typeof time !== 'number') throw new Error(`quick completion failed: ${JSON.stringify(time)}`);
          times.push(time);
        }
        return times;
      },
      /** Times of the host's heartbeat: now, on the monotonic clock. */
      now: monotonicMicroseconds,
      /** Milliseconds of the longest time the window's main thread went without turning its event loop between two `now()`s (0: never over 10 ms). */
      mainThreadGap: (from, to) => longestGap(heartbeatLog, from, to),
      stop: async () => {
        await webdriver(base, 'DELETE', route).catch(() => undefined);
        const left = () => processesWithEnvironment(`XDG_DATA_HOME=${dataHome}`);
        try {
          await waitUntil('the host to end', () => left().length === 0, 15_000, 50);
        } catch {
          // A window still busy with a large page may outlast the wait; its processes are this
          // run's own (found by their data folder), so they are ended instead of holding the run.
          for (const pid of left()) {
            try {
              process.kill(pid, 'SIGKILL');
            } catch {
              // Ended meanwhile.
            }
          }
          await waitUntil('the host to be ended', () => left().length === 0, 5_000, 50);
        }
      },
    };
    return session;
  }

  return { start, stop: () => driver.kill() };
}

/** Milliseconds from launching the release host on `dataHome` to its settled first screen. */
export async function hostStartOnScreen(screen, releaseBinary, dataHome, settleMs) {
  const { ms, launched } = await timeToSettledScreen(
    screen.file,
    () => spawn(releaseBinary, [], { env: { ...process.env, DISPLAY: screen.display, XDG_DATA_HOME: dataHome }, stdio: 'ignore' }),
    settleMs === undefined ? undefined : { settleMs },
  );
  await new Promise((resolve) => {
    launched.once('exit', resolve);
    launched.kill('SIGTERM');
  });
  return ms;
}

/** PSS of the release host and its web processes once it has shown the dashboard and settled. */
export async function hostMemoryAtRest(display, releaseBinary, dataHome, settleMs) {
  const host = spawn(releaseBinary, [], { env: { ...process.env, DISPLAY: display, XDG_DATA_HOME: dataHome }, stdio: 'ignore' });
  await sleep(settleMs);
  const memory = treeMemory(host.pid);
  await new Promise((resolve) => {
    host.once('exit', resolve);
    host.kill('SIGTERM');
  });
  return memory;
}
