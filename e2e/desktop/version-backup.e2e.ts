// The copy of the database before a version first runs on it: none at a first start (there is no
// database yet), byte copies and the marker at the next start, before the page is served.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';

import { createDefaultState } from '../../ui/state/defaultState';
import { appFolder, storedRow, versionBackupFolder, waitForDashboard } from './app-data';
import { withDesktopSessions } from './desktop-host';

const DATABASE_FILES = ['pelvar.db', 'pelvar.db-wal', 'pelvar.db-shm'];

/** The database files as they lie in a folder, by name. */
function databaseFiles(folder: string): Record<string, Buffer> {
  return Object.fromEntries(
    DATABASE_FILES.filter((name) => existsSync(path.join(folder, name))).map((name) => [name, readFileSync(path.join(folder, name))]),
  );
}

describe('version backup', () => {
  const desktop = withDesktopSessions();

  it('copies the database of the first run into backups/before-0.1.1 at the second start', async () => {
    const first = await desktop.withHost({}, waitForDashboard);
    const folder = appFolder(first.dataHome);
    expect(existsSync(path.join(folder, 'backups'))).toBe(false);
    // Ending the session stops the host abruptly, so its write-ahead log is still beside the file.
    const before = databaseFiles(folder);
    expect(Object.keys(before).sort()).toEqual([...DATABASE_FILES].sort());

    await desktop.withHost({ dataHome: first.dataHome }, async (second) => {
      // The page is served only after the hook has returned, so the copy is complete by now.
      await waitForDashboard(second);
      const backup = versionBackupFolder(first.dataHome);
      expect(readdirSync(backup).sort()).toEqual([...Object.keys(before), '.complete'].sort());
      expect(readFileSync(path.join(backup, '.complete'), 'utf8')).toBe('Pelvar database backup completed.');
      expect(databaseFiles(backup)).toEqual(before);
      // The copies together are a working database holding what the first run stored.
      expect(storedRow(path.join(backup, 'pelvar.db'))?.payload).toBe(JSON.stringify(createDefaultState()));
    });
  });
});
