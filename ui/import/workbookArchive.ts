// The workbook as a zip archive: unpacked whole into memory, within limits
// that a hostile file cannot talk its way past, and packed again.

import { strFromU8, strToU8, unzip, zipSync, type UnzipFileFilter, type Unzipped } from 'fflate';
import { repairSheetDimension } from './sheetDimension';
import type { PartText } from './workbookParts';

/** The workbook's entries by name, as unpacked. */
export type Entries = Readonly<Record<string, Uint8Array>>;

const MIB = 1024 * 1024;
export const MAX_UNPACKED_BYTES = 512 * MIB;

export const UNPACKED_TOO_LARGE_MESSAGE = 'Excel dosyası okunamadı: dosyanın açılmış içeriği 512 MB sınırını aşıyor.';
const NOT_A_WORKBOOK_MESSAGE = 'Excel dosyası okunamadı: dosya bir .xlsx çalışma kitabı değil ya da bozuk.';
const UNKNOWN_METHOD_MESSAGE = 'Excel dosyası okunamadı: dosyadaki bir bölüm desteklenmeyen bir yöntemle sıkıştırılmış.';

const STORED = 0;
const DEFLATE = 8;
const WORKSHEET_PART = /^xl\/worksheets\/sheet[0-9]+\.xml$/;

/** fflate's unzip as a promise: large entries are inflated in workers, so the page never freezes on them. */
function unzipInWorkers(bytes: Uint8Array, filter: UnzipFileFilter): Promise<Unzipped> {
  return new Promise((resolve, reject) => {
    unzip(bytes, { filter }, (error, entries) => (error ? reject(error) : resolve(entries)));
  });
}

/**
 * Every entry of the archive, by name. The sizes are counted before anything
 * is inflated: a stored entry is as long as its data, and a deflated one is
 * inflated into a buffer of its declared size and can never outgrow it, so a
 * size the archive understates cuts the entry short instead of filling memory.
 * The inflated lengths are summed again afterwards all the same.
 */
export async function unpackWorkbook(bytes: Uint8Array): Promise<Entries> {
  let total = 0;
  let unpacked: Unzipped;
  try {
    unpacked = await unzipInWorkers(bytes, (entry) => {
      if (entry.compression !== STORED && entry.compression !== DEFLATE) throw new Error(UNKNOWN_METHOD_MESSAGE);
      total += entry.compression === STORED ? entry.size : entry.originalSize;
      if (total > MAX_UNPACKED_BYTES) throw new Error(UNPACKED_TOO_LARGE_MESSAGE);
      return true;
    });
  } catch (error) {
    // A buffer the browser could not allocate (RangeError) is not damage: the caller says so.
    if (error instanceof RangeError) throw error;
    if (error instanceof Error && (error.message === UNKNOWN_METHOD_MESSAGE || error.message === UNPACKED_TOO_LARGE_MESSAGE)) throw error;
    throw new Error(NOT_A_WORKBOOK_MESSAGE);
  }
  const inflated = Object.values(unpacked).reduce((sum, entry) => sum + entry.length, 0);
  if (inflated > MAX_UNPACKED_BYTES) throw new Error(UNPACKED_TOO_LARGE_MESSAGE);
  return unpacked;
}

/**
 * The text of each part by name, every worksheet part with its dimension
 * record rebuilt from its cells (all of them, up front, so a broken second
 * sheet is refused as surely as a broken first one).
 */
export function repairedParts(entries: Entries): PartText {
  const worksheets = new Map<string, string>();
  for (const name of Object.keys(entries)) {
    if (WORKSHEET_PART.test(name)) worksheets.set(name, repairSheetDimension(strFromU8(entries[name])));
  }
  return (name) => worksheets.get(name) ?? (name in entries ? strFromU8(entries[name]) : undefined);
}

/** The workbook's bytes with every worksheet part repaired, packed again under the same names. */
export async function repairWorkbook(bytes: Uint8Array): Promise<Uint8Array> {
  const entries = await unpackWorkbook(bytes);
  const parts = repairedParts(entries);
  const repaired: Record<string, Uint8Array> = {};
  for (const name of Object.keys(entries)) repaired[name] = WORKSHEET_PART.test(name) ? strToU8(parts(name)!) : entries[name];
  return zipSync(repaired);
}
