// Inflating an archive entry without ever freezing the page: on the page
// only as much as is a moment's work, anything larger in a worker.
//
// An entry is never longer than the size its archive declares: one that
// inflates past it is cut short there (and its XML then fails to parse), so a
// size the archive understates can never fill memory.

import { Inflate, inflate, inflateSync } from 'fflate';
import { crc32 } from './crc32';
import type { ZipEntry } from './zipDirectory';

const STORED = 0;
// Inflating never writes more than about 1032 bytes for each byte of data:
// 64 KiB of data is a moment's work whatever size the archive declares.
const SMALL_DATA_BYTES = 64 * 1024;
const SMALL_INFLATED_BYTES = 512 * 1024;

/** Whether an entry is small enough to be inflated, and its text made, on the page in one go. */
export function isSmallEntry({ compression, declaredSize, data }: ZipEntry): boolean {
  return compression === STORED ? data.length < SMALL_INFLATED_BYTES : data.length < SMALL_DATA_BYTES && declaredSize < SMALL_INFLATED_BYTES;
}

// What the page inflates itself over all of a workbook's small entries: a
// file of a thousand small entries must not add up to a long freeze either.
const PAGE_DATA_BUDGET = 256 * 1024;

/** The page's share of the inflating: small entries while their data fits the budget, a worker after that. */
export class PageInflation {
  private left = PAGE_DATA_BUDGET;

  /** Whether the entry is inflated on the page; counts it against the budget when it is. */
  takes(entry: ZipEntry): boolean {
    if (!isSmallEntry(entry) || entry.data.length > this.left) return false;
    if (entry.compression !== STORED) this.left -= entry.data.length;
    return true;
  }
}

/**
 * Inflates the data a piece of `inputBytes` at a time, giving the bytes up to
 * the declared size and stopping there. Throws on damaged data. Tells whether
 * the entry was cut short at its declared size.
 */
export function inflateInPieces(data: Uint8Array, declaredSize: number, inputBytes: number, take: (bytes: Uint8Array) => void): boolean {
  let room = declaredSize;
  let full = false;
  const inflater = new Inflate((piece) => {
    const kept = piece.subarray(0, room);
    room -= kept.length;
    full = kept.length < piece.length;
    if (kept.length > 0) take(kept);
  });
  for (let at = 0; at < data.length && !full; at += inputBytes) {
    inflater.push(data.subarray(at, at + inputBytes), at + inputBytes >= data.length);
  }
  return full;
}

/** The entry's bytes when they match the archive's checksum; throws on damaged ones. */
function checked(entry: ZipEntry, bytes: Uint8Array): Uint8Array {
  if (crc32(bytes) !== entry.crc) throw new Error('checksum mismatch');
  return bytes;
}

// Each inflation off the page starts a worker of its own. A file of
// thousands of entries (cheap to make: their records may all point at one
// piece of data) would start thousands at once and exhaust the memory; a
// real workbook has a few dozen entries, so a handful at a time costs it nothing.
const WORKERS_AT_ONCE = 4;
let workersRunning = 0;
const waitingForWorker: (() => void)[] = [];

async function inWorkerSlot<T>(work: () => Promise<T>): Promise<T> {
  if (workersRunning >= WORKERS_AT_ONCE) await new Promise<void>((resolve) => waitingForWorker.push(resolve));
  else workersRunning++;
  try {
    return await work();
  } finally {
    // The slot passes straight to the next waiting inflation, if any.
    const next = waitingForWorker.shift();
    if (next) next();
    else workersRunning--;
  }
}

/**
 * The entry's bytes, whole, inflated on the page or in a worker. Rejects with
 * the inflater's error on damaged data, or on bytes that fail the checksum.
 */
export function inflateEntry(entry: ZipEntry, onPage: boolean): Promise<Uint8Array> {
  const { compression, declaredSize, data } = entry;
  if (compression === STORED) return new Promise((resolve) => resolve(checked(entry, data)));
  if (onPage) return new Promise((resolve) => resolve(checked(entry, inflateSync(data, { out: new Uint8Array(declaredSize) }))));
  return inWorkerSlot<Uint8Array>(
    () =>
      new Promise((resolve, reject) => {
        // A copy goes to the worker: the archive's own buffer stays with the page.
        inflate(data.slice(), { size: declaredSize, consume: true }, (error, bytes) => (error ? reject(error) : resolve(bytes)));
      }),
  ).then((bytes) => checked(entry, bytes));
}
