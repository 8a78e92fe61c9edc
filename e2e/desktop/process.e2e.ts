// The host process itself: its exit codes and the report of a failed start-up.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, expect, it } from 'vitest';

import { hostBinary, startXvfb, stopProcess, withDesktopSessions } from './desktop-host';

/** When the host is sent SIGTERM: after a number of milliseconds, or once it serves its window. */
type Stop = { afterMs: number } | 'when serving';

function runHost(env: Record<string, string | undefined>, stop?: Stop, prepare?: (dataHome: string) => void) {
  const dataHome = mkdtempSync(path.join(tmpdir(), 'pelvar-process-'));
  prepare?.(dataHome);
  // The test build opens its heartbeat log as it enters the window's main loop, its handler for
  // SIGTERM already in place: the log's appearance says the window is being served.
  const heartbeat = path.join(dataHome, 'heartbeat.log');
  const child = spawn(hostBinary, [], {
    env: { ...env, XDG_DATA_HOME: dataHome, PELVAR_TEST_HEARTBEAT_LOG: heartbeat },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk));
  let exited = false;
  const terminate = () => !exited && child.kill('SIGTERM');
  if (stop === 'when serving') {
    void (async () => {
      while (!exited && !existsSync(heartbeat)) await new Promise((resolve) => setTimeout(resolve, 50));
      terminate();
    })();
  } else if (stop) {
    setTimeout(terminate, stop.afterMs);
  }
  return new Promise<{ code: number | null; stderr: string }>((resolve) =>
    child.once('exit', (code) => {
      exited = true;
      rmSync(dataHome, { recursive: true, force: true });
      resolve({ code, stderr });
    }),
  );
}

describe('host process', () => {
  it('ends with 101 and its report when there is no display', async () => {
    const { DISPLAY: _display, WAYLAND_DISPLAY: _wayland, ...env } = process.env;
    const result = await runHost(env);
    expect(result.code).toBe(101);
    expect(result.stderr).toMatch(/^Pelvar masaüstü uygulaması başlatılamadı: .+$/m);
  });

  it('ends with 101 and its report when the start-up hook fails', async () => {
    const xvfb = await startXvfb();
    try {
      // A database to copy, and a file where the backup folder must go.
      const blockBackups = (dataHome: string) => {
        const folder = path.join(dataHome, 'com.pelvar.app');
        mkdirSync(folder, { recursive: true });
        writeFileSync(path.join(folder, 'pelvar.db'), '');
        writeFileSync(path.join(folder, 'backups'), '');
      };
      const result = await runHost({ ...process.env, DISPLAY: xvfb.display }, { afterMs: 20_000 }, blockBackups);
      expect(result.code).toBe(101);
      expect(result.stderr).toMatch(/^Failed to setup app: error encountered during setup hook: .+$/m);
    } finally {
      await stopProcess(xvfb.process);
    }
  });

  it('ends with 0 when asked to stop while serving the window', async () => {
    const xvfb = await startXvfb();
    try {
      const result = await runHost({ ...process.env, DISPLAY: xvfb.display }, 'when serving');
      expect(result.code).toBe(0);
    } finally {
      await stopProcess(xvfb.process);
    }
  });
});

/** Closes the window as a terminating signal does and waits for the process to end with 0; gives how long that took. */
async function closeCleanly(host: { terminate(): void }, exitCodeFile: string): Promise<number> {
  const closed = Date.now();
  host.terminate();
  while (!existsSync(exitCodeFile) && Date.now() - closed < 40_000) await new Promise((r) => setTimeout(r, 100));
  expect(readFileSync(exitCodeFile, 'utf8').trim()).toBe('0');
  return Date.now() - closed;
}

describe('host process under hostile commands', () => {
  const desktop = withDesktopSessions();

  it('answers SQL texts holding a NUL at once and still ends with 0 soon after its window closes', async () => {
    const exitCodeFile = path.join(desktop.folder, 'exit-code');
    await desktop.withHost({ exitCodeFile }, async (host) => {
      // More such requests than the database has connections and the host has worker threads.
      const refusals = await host.run<unknown[]>(`
        const bridge = window.__PELVAR_BRIDGE__;
        await bridge.invoke('plugin:sql|load', { db: 'sqlite:pelvar.db' });
        return Promise.all(Array.from({ length: 12 }, (_, i) =>
          bridge.invoke(i % 2 ? 'plugin:sql|select' : 'plugin:sql|execute',
                        { db: 'sqlite:pelvar.db', query: 'SELECT 1;\\u0000SELECT 2', values: [] })
            .then(() => 'answered', (reason) => reason)));`);
      expect(refusals).toEqual(Array(12).fill('the SQL text holds a NUL character'));

      // A statement that never ends is still running when the window closes.
      await host.run(`
        window.__PELVAR_BRIDGE__.invoke('plugin:sql|select', { db: 'sqlite:pelvar.db', values: [],
          query: 'WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) AS n FROM c' });
        await new Promise((resolve) => setTimeout(resolve, 500));`);
      expect(await closeCleanly(host, exitCodeFile)).toBeLessThan(15_000);
    });
  }, 90_000);

  it('ends soon after its window closes while a file dialog still waits on the user', async () => {
    const exitCodeFile = path.join(desktop.folder, 'exit-code-dialog');
    await desktop.withHost({ exitCodeFile }, async (host) => {
      // A native save dialog (no scripted answers) stays open until someone answers it.
      await host.run(`
        window.__PELVAR_BRIDGE__.invoke('plugin:dialog|save', { defaultPath: 'yedek.json', filters: [] }).catch(() => undefined);
        await new Promise((resolve) => setTimeout(resolve, 1000));`);
      // The window waits for the page's requests, but not for a dialog: well before its 10-second grace.
      expect(await closeCleanly(host, exitCodeFile)).toBeLessThan(8_000);
    });
  }, 90_000);
});
