// Workers started ahead of a read: taken by its large parts, ended when no
// part took them, and never waited on once they failed.

import { afterEach, describe, expect, it, vi } from 'vitest';
import { readSheetText, startSheetTextWorkers, stopUnusedSheetTextWorkers } from './sheetTextSource';
import type { ZipEntry } from './zipDirectory';

const { FakeWorker, workers } = vi.hoisted(() => {
  const workers: InstanceType<typeof FakeWorker>[] = [];
  class FakeWorker {
    onmessage: ((event: { data: unknown }) => void) | null = null;
    onerror: (() => void) | null = null;
    posted: unknown[] = [];
    terminated = false;
    constructor() {
      workers.push(this);
    }
    postMessage(message: unknown) {
      this.posted.push(message);
    }
    terminate() {
      this.terminated = true;
    }
  }
  return { FakeWorker, workers };
});
vi.mock('./sheetTextWorker?worker&inline', () => ({ default: FakeWorker }));
vi.stubGlobal('Worker', FakeWorker);

// Too large for the page: its text is made in a worker.
const largeEntry: ZipEntry = { name: 'xl/worksheets/sheet1.xml', compression: 8, declaredSize: 1 << 20, data: new Uint8Array(100_000) } as ZipEntry;
const handlers = { inflated: () => {}, text: () => {}, dimension: () => {} };

afterEach(() => {
  stopUnusedSheetTextWorkers();
  workers.length = 0;
});

describe('workers started ahead', () => {
  it('are taken by the parts read, and the ones no part took are ended', async () => {
    startSheetTextWorkers(2);
    const reading = readSheetText(largeEntry, true, handlers);
    expect(workers).toHaveLength(2);
    const [taken, unused] = workers[1].posted.length > 0 ? [workers[1], workers[0]] : [workers[0], workers[1]];
    expect(taken.posted).toHaveLength(1);
    stopUnusedSheetTextWorkers();
    expect(unused.terminated).toBe(true);
    expect(taken.terminated).toBe(false);
    taken.onmessage!({ data: { kind: 'end', cellOutside: false } });
    await expect(reading).resolves.toMatchObject({ kind: 'end' });
    expect(taken.terminated).toBe(true);
  });

  it('refuse a part at once with a worker that failed while it waited, instead of waiting for its text', async () => {
    startSheetTextWorkers(1);
    workers[0].onerror!();
    await expect(readSheetText(largeEntry, true, handlers)).rejects.toThrow(RangeError);
    expect(workers[0].terminated).toBe(true);
  });
});
