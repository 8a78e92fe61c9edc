// Starts the real desktop host under a private X server and drives it through WebKitGTK's own
// WebDriver over plain HTTP. Each start gets a fresh, empty per-user data folder, so no test sees
// another's database or browsing data.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, realpathSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll } from 'vitest';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

export const hostBinary = process.env.PELVAR_HOST_BINARY ?? path.join(repoRoot, 'build/host/pelvar');

export interface DesktopHost {
  /** Runs a function body in the page and returns its value (a returned promise is awaited). */
  run<T>(body: string, ...args: unknown[]): Promise<T>;
  /** Sends one WebDriver command of this session, e.g. ('GET', '/title'). */
  command<T>(method: string, route: string, body?: unknown): Promise<T>;
  stop(): Promise<void>;
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      server.close(() => resolve(typeof address === 'object' && address ? address.port : 0));
    });
  });
}

/**
 * Whether process `pid` holds the socket listening on `port`. The port was free when it was
 * picked, but another program (another test run's driver among them) may have taken it before
 * the driver bound it: then the driver gives up, and the port answers for someone else.
 */
function listensOn(pid: number, port: number): boolean {
  const hexPort = `:${port.toString(16).toUpperCase().padStart(4, '0')}`;
  const LISTEN = '0A';
  const inodes = new Set(
    ['/proc/net/tcp', '/proc/net/tcp6']
      .filter((table) => existsSync(table))
      .flatMap((table) => readFileSync(table, 'utf8').split('\n').slice(1))
      .map((line) => line.trim().split(/\s+/))
      .filter((fields) => fields[1]?.endsWith(hexPort) && fields[3] === LISTEN)
      .map((fields) => `socket:[${fields[9]}]`),
  );
  try {
    return readdirSync(`/proc/${pid}/fd`).some((fd) => {
      try {
        return inodes.has(readlinkSync(`/proc/${pid}/fd/${fd}`));
      } catch {
        return false;
      }
    });
  } catch {
    return false;
  }
}

async function waitFor(what: string, ready: () => boolean | Promise<boolean>, timeoutMs: number): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (await ready()) return;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

export async function startXvfb(): Promise<{ display: string; process: ChildProcess }> {
  for (let n = 90 + Math.floor(Math.random() * 400); n < 1000; n++) {
    if (existsSync(`/tmp/.X${n}-lock`) || existsSync(`/tmp/.X11-unix/X${n}`)) continue;
    const xvfb = spawn('Xvfb', [`:${n}`, '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
    let exited = false;
    xvfb.once('exit', () => (exited = true));
    await waitFor('Xvfb', () => exited || existsSync(`/tmp/.X11-unix/X${n}`), 10_000);
    if (!exited) return { display: `:${n}`, process: xvfb };
  }
  throw new Error('no free X display');
}

export function stopProcess(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    const timer = setTimeout(() => child.kill('SIGKILL'), 5_000);
    child.once('exit', () => {
      clearTimeout(timer);
      resolve();
    });
    child.kill('SIGTERM');
  });
}

interface Driver {
  process: ChildProcess;
  base: string;
}

/**
 * Starts WebKitWebDriver on a free port with `env` and waits until it answers there itself; when
 * it could not bind the port it picked, it starts again on another.
 */
async function startDriver(env: NodeJS.ProcessEnv, stderr?: (chunk: Buffer) => void): Promise<Driver> {
  for (let attempt = 1; ; attempt++) {
    const port = await freePort();
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    if (stderr) driver.stderr?.on('data', stderr);
    else driver.stderr?.resume();
    let exited = false;
    driver.once('exit', () => (exited = true));
    const base = `http://127.0.0.1:${port}`;
    const own = () => driver.pid !== undefined && listensOn(driver.pid, port);
    await waitFor('WebKitWebDriver', async () => exited || (own() && (await fetch(`${base}/status`).then((r) => r.ok, () => false))), 20_000)
      .catch(async (error) => {
        await stopProcess(driver);
        throw error;
      });
    if (!exited) return { process: driver, base };
    if (attempt === 3) throw new Error(`WebKitWebDriver ended at its start three times (exit code ${driver.exitCode})`);
  }
}

async function webdriver(base: string, method: string, route: string, body?: unknown): Promise<any> {
  const response = await fetch(`${base}${route}`, {
    method,
    headers: body === undefined ? undefined : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`WebDriver ${method} ${route}: ${JSON.stringify(answer.value ?? answer)}`);
  return answer.value;
}

/**
 * Runs `body` as an async function in the page with `args`. A rejection comes back as what the
 * page rejected with: an Error as the text "Error: <message>", a plain value (the bridge's
 * refusal text) as itself, so tests can compare refusals exactly.
 */
function runInPage<T>(base: string, sessionRoute: string, body: string, args: unknown[]): Promise<T> {
  return webdriver(base, 'POST', `${sessionRoute}/execute/async`, {
    script: `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1)))
        .then((value) => done({ value }), (error) => done({ thrown: error instanceof Error ? 'Error: ' + error.message : error }));`,
    args,
  }).then((result) => {
    if ('thrown' in result) throw result.thrown;
    return result.value as T;
  });
}

/** `env` is added to the host's environment (through the driver, which starts the host). */
export async function startDesktopHost(env: Record<string, string> = {}): Promise<DesktopHost> {
  if (!existsSync(hostBinary)) throw new Error(`host binary missing: ${hostBinary} (build the host first)`);
  const dataHome = mkdtempSync(path.join(tmpdir(), 'pelvar-e2e-'));
  const xvfb = await startXvfb();
  let driverLog = '';
  let driver: Driver | undefined;
  const stopAll = async () => {
    if (driver) await stopProcess(driver.process);
    await stopProcess(xvfb.process);
    rmSync(dataHome, { recursive: true, force: true });
  };

  let sessionId: string;
  let base = '';
  try {
    // The driver starts the host with its own environment, so the display and the data folder are
    // set on the driver.
    driver = await startDriver({ ...process.env, ...env, DISPLAY: xvfb.display, XDG_DATA_HOME: dataHome }, (chunk) => (driverLog += chunk));
    base = driver.base;
    const session = await webdriver(base, 'POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary: hostBinary, args: ['--automation'] },
          timeouts: { script: 30_000, pageLoad: 60_000 },
        },
      },
    });
    sessionId = session.sessionId;
  } catch (error) {
    await stopAll();
    throw new Error(`${(error as Error).message}\n${driverLog}`);
  }

  const run = <T>(body: string, ...args: unknown[]): Promise<T> => runInPage<T>(base, `/session/${sessionId}`, body, args);

  return {
    run,
    command: (method, route, body) => webdriver(base, method, `/session/${sessionId}${route}`, body),
    stop: async () => {
      await webdriver(base, 'DELETE', `/session/${sessionId}`).catch(() => undefined);
      await stopAll();
    },
  };
}

// --- One X server and one driver for a whole test file ------------------------------------------

export interface HostStart {
  /** The per-user data folder to start with; a fresh, empty one when absent. */
  dataHome?: string;
  /** Added to the host's environment. */
  env?: Record<string, string>;
  /** A file into which the host's exit code is written when the host ends. */
  exitCodeFile?: string;
}

export interface SessionHost extends DesktopHost {
  dataHome: string;
  /** Sends SIGTERM to the host process itself, which closes its window as a user would. */
  terminate(): void;
}

export interface DesktopSessions {
  /** Starts the host in a new session; its `stop` ends the session and waits until the host has ended. */
  start(options?: HostStart): Promise<SessionHost>;
  /** Ends the driver and the X server and removes every data folder it made. */
  stop(): Promise<void>;
}

/** Processes (the host and its web processes) whose environment names this data folder. */
function processesOf(dataHome: string): number[] {
  const marker = `\0XDG_DATA_HOME=${dataHome}\0`;
  return readdirSync('/proc')
    .filter((entry) => /^\d+$/.test(entry))
    .filter((pid) => {
      try {
        return `\0${readFileSync(`/proc/${pid}/environ`, 'latin1')}`.includes(marker);
      } catch {
        return false;
      }
    })
    .map(Number);
}

/** The host process among them (not its web processes). */
function hostProcessOf(dataHome: string): number | undefined {
  const binary = realpathSync(hostBinary);
  return processesOf(dataHome).find((pid) => {
    try {
      return readlinkSync(`/proc/${pid}/exe`) === binary;
    } catch {
      return false;
    }
  });
}

/**
 * The driver starts the host it is given with its own environment; `env` as the binary gives each
 * session an environment of its own, so one driver serves every test of a file.
 */
export async function startDesktopSessions(): Promise<DesktopSessions> {
  if (!existsSync(hostBinary)) throw new Error(`host binary missing: ${hostBinary} (build the host first)`);
  const xvfb = await startXvfb();
  let driver: Driver;
  try {
    driver = await startDriver({ ...process.env, DISPLAY: xvfb.display });
  } catch (error) {
    await stopProcess(xvfb.process);
    throw error;
  }
  const { base } = driver;
  const made: string[] = [];
  const stop = async () => {
    await stopProcess(driver.process);
    await stopProcess(xvfb.process);
    for (const folder of made) rmSync(folder, { recursive: true, force: true });
  };

  const start = async ({ dataHome, env = {}, exitCodeFile }: HostStart = {}): Promise<SessionHost> => {
    if (!dataHome) made.push((dataHome = mkdtempSync(path.join(tmpdir(), 'pelvar-e2e-'))));
    const assignments = Object.entries({ ...env, XDG_DATA_HOME: dataHome }).map(([name, value]) => `${name}=${value}`);
    const command = [...assignments, hostBinary, '--automation'];
    // A shell in between records the exit code, which only the host's parent can see.
    const browserOptions = exitCodeFile
      ? { binary: '/bin/sh', args: ['-c', 'env "$@"; echo $? > "$0"', exitCodeFile, ...command] }
      : { binary: '/usr/bin/env', args: command };
    const session = await webdriver(base, 'POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': browserOptions,
          timeouts: { script: 30_000, pageLoad: 60_000 },
        },
      },
    });
    const route = `/session/${session.sessionId}`;
    const folder = dataHome;
    return {
      dataHome: folder,
      run: <T>(body: string, ...args: unknown[]) => runInPage<T>(base, route, body, args),
      command: (method, subroute, body) => webdriver(base, method, `${route}${subroute}`, body),
      terminate: () => {
        const pid = hostProcessOf(folder);
        if (pid === undefined) throw new Error('the host is not running');
        process.kill(pid, 'SIGTERM');
      },
      // Ending the session ends the host: the driver stops its process without closing the window.
      stop: async () => {
        await webdriver(base, 'DELETE', route).catch(() => undefined);
        await waitFor('the host to end', () => processesOf(folder).length === 0, 15_000);
      },
    };
  };

  return { start, stop };
}

// --- The set-up every desktop test file shares ---------------------------------------------------

export interface DesktopFile {
  /** A scratch folder of the file's own (dialog answers, logs, certificates), removed after its last test. */
  folder: string;
  /** Starts the host in a new session, as `DesktopSessions.start` does. */
  start(options?: HostStart): Promise<SessionHost>;
  /**
   * Starts the host, runs `use` with it and ends it even when `use` fails. Gives back the ended
   * host, so that a restart is a second call on its `dataHome`.
   */
  withHost(options: HostStart, use: (host: SessionHost) => Promise<void>): Promise<SessionHost>;
}

/**
 * Starts one X server and one driver, and makes the scratch folder, before the calling file's
 * first test; ends them and removes every folder after its last. The members are set once the
 * set-up has run.
 */
export function withDesktopSessions(): DesktopFile {
  let sessions: DesktopSessions | undefined;
  const file: DesktopFile = {
    folder: '',
    start: (options) => sessions!.start(options),
    withHost: async (options, use) => {
      const host = await file.start(options);
      try {
        await use(host);
      } finally {
        await host.stop();
      }
      return host;
    },
  };
  beforeAll(async () => {
    file.folder = mkdtempSync(path.join(tmpdir(), 'pelvar-files-'));
    sessions = await startDesktopSessions();
  });
  afterAll(async () => {
    await sessions?.stop();
    if (file.folder) rmSync(file.folder, { recursive: true, force: true });
  });
  return file;
}
