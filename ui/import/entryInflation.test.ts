import * as fflate from 'fflate';
import { describe, expect, it, vi } from 'vitest';
import { PageInflation } from './entryInflation';
import { buildWorkbook } from './fixtures/workbookBuilder';
import { readOrderWorkbook } from './readOrderWorkbook';
import type { ZipEntry } from './zipDirectory';

// The inflations off the page, each a worker of its own, counted as they run.
const workers = vi.hoisted(() => ({ running: 0, most: 0 }));
vi.mock('fflate', async (original) => {
  const real = await original<typeof fflate>();
  const inflate = ((data: Uint8Array, options: fflate.AsyncInflateOptions, done: fflate.FlateCallback) => {
    workers.most = Math.max(workers.most, ++workers.running);
    return real.inflate(data, options, (error, bytes) => {
      workers.running--;
      done(error, bytes);
    });
  }) as typeof fflate.inflate;
  return { ...real, inflate };
});

const KIB = 1024;
const entry = (compression: number, dataBytes: number, declaredSize: number): ZipEntry =>
  ({ name: 'x', compression, declaredSize, crc: 0, data: new Uint8Array(dataBytes) });
describe('the page inflates small entries only up to its share', () => {
  it('takes small deflated entries until their data passes 256 KiB, then leaves the rest to workers', () => {
    const page = new PageInflation();
    const taken = Array.from({ length: 8 }, () => page.takes(entry(8, 40 * KIB, 100 * KIB)));
    expect(taken).toEqual([true, true, true, true, true, true, false, false]);
    // What is left of the share still takes an entry that fits it.
    expect(page.takes(entry(8, 16 * KIB, 100 * KIB))).toBe(true);
  });

  it.each([
    ['a stored entry, which costs no inflating', entry(0, 100 * KIB, 100 * KIB), true],
    ['64 KiB of data', entry(8, 64 * KIB, 100 * KIB), false],
    ['a declared size of 512 KiB', entry(8, 1 * KIB, 512 * KIB), false],
  ])('%s', (_, candidate, onPage) => {
    expect(new PageInflation().takes(candidate)).toBe(onPage);
  });
});

/** A workbook with `count` more entries of 70 KiB of noise each: too large for the page, so each is inflated in a worker. */
function manyLargeEntries(count: number): Uint8Array {
  const workbook = fflate.unzipSync(buildWorkbook({ sheets: [{ name: 'sayfa', part: 'sheet1.xml', rows: [[{ v: 'ID', t: 'inlineStr' }]] }] }));
  for (let i = 0; i < count; i++) {
    const noise = new Uint8Array(70 * KIB);
    crypto.getRandomValues(noise.subarray(0, 65536));
    crypto.getRandomValues(noise.subarray(65536));
    workbook[`xl/media/noise${i}.bin`] = noise;
  }
  return fflate.zipSync(workbook, { level: 1 });
}

describe('a file of many entries', () => {
  it('is read with only a few workers inflating at once, however many entries it lists', async () => {
    const file = new Blob([manyLargeEntries(40) as Uint8Array<ArrayBuffer>]);
    await expect(readOrderWorkbook(file)).resolves.toEqual({ orders: [], issues: [] });
    expect(workers.most).toBeGreaterThan(1);
    expect(workers.most).toBeLessThanOrEqual(4);
  }, 30_000);
});
