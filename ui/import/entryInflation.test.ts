import { describe, expect, it } from 'vitest';
import { PageInflation } from './entryInflation';
import type { ZipEntry } from './zipDirectory';

const KIB = 1024;
const entry = (compression: number, dataBytes: number, declaredSize: number): ZipEntry =>
  ({ name: 'x', compression, declaredSize, data: new Uint8Array(dataBytes) });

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
