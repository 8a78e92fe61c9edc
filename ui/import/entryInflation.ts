// Inflating one archive entry whole: a small one at once on the page, a
// large one in a worker, so that a big or hostile workbook never freezes the
// page. (The first worksheet is read in pieces instead: see sheetText.)
//
// An entry is never longer than the size its archive declares: one that
// inflates past it is cut short there (and its XML then fails to parse), so a
// size the archive understates can never fill memory.

import { inflate, inflateSync } from 'fflate';
import type { ZipEntry } from './zipDirectory';

const STORED = 0;
// Inflating never writes more than about 1032 bytes for each byte of data,
// whatever size the archive declares: 64 KiB of data is a moment's work on
// the page, and below these sizes a worker costs more than it saves.
const PAGE_DATA_BYTES = 64 * 1024;
const PAGE_INFLATED_BYTES = 512 * 1024;

/** Whether an entry is inflated on the page rather than in a worker. */
export function inflatesOnPage({ compression, declaredSize, data }: ZipEntry): boolean {
  return compression === STORED ? data.length < PAGE_INFLATED_BYTES : data.length < PAGE_DATA_BYTES && declaredSize < PAGE_INFLATED_BYTES;
}

/** The entry's bytes, whole. Rejects with the inflater's error on damaged data. */
export function inflateEntry(entry: ZipEntry): Promise<Uint8Array> {
  if (entry.compression === STORED) return Promise.resolve(entry.data);
  if (inflatesOnPage(entry)) {
    return new Promise((resolve) => resolve(inflateSync(entry.data, { out: new Uint8Array(entry.declaredSize) })));
  }
  return new Promise((resolve, reject) => {
    // A copy goes to the worker: the archive's own buffer stays with the page.
    inflate(entry.data.slice(), { size: entry.declaredSize, consume: true }, (error, bytes) => (error ? reject(error) : resolve(bytes)));
  });
}
