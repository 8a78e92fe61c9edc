// The host process itself: its exit codes and the report of a failed start-up.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, expect, it } from 'vitest';

import { hostBinary, startXvfb, stopProcess } from './desktop-host';

function runHost(env: Record<string, string | undefined>, stopAfterMs?: number, prepare?: (dataHome: string) => void) {
  const dataHome = mkdtempSync(path.join(tmpdir(), 'pelvar-process-'));
  prepare?.(dataHome);
  const child = spawn(hostBinary, [], { env: { ...env, XDG_DATA_HOME: dataHome }, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk));
  if (stopAfterMs !== undefined) setTimeout(() => child.kill('SIGTERM'), stopAfterMs);
  return new Promise<{ code: number | null; stderr: string }>((resolve) =>
    child.once('exit', (code) => {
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
      const result = await runHost({ ...process.env, DISPLAY: xvfb.display }, 20_000, blockBackups);
      expect(result.code).toBe(101);
      expect(result.stderr).toMatch(/^Failed to setup app: error encountered during setup hook: .+$/m);
    } finally {
      await stopProcess(xvfb.process);
    }
  });

  it('ends with 0 when asked to stop while serving the window', async () => {
    const xvfb = await startXvfb();
    try {
      const result = await runHost({ ...process.env, DISPLAY: xvfb.display }, 4_000);
      expect(result.code).toBe(0);
    } finally {
      await stopProcess(xvfb.process);
    }
  });
});
