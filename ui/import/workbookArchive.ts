// The workbook as a zip archive, within limits that a hostile file cannot
// talk its way past: its entries inflated on demand (a large one in a worker,
// whole or in pieces as it is read), and packed again.

import { strFromU8, strToU8, zipSync } from 'fflate';
import { inflateEntry, isSmallEntry, PageInflation } from './entryInflation';
import { repairSheetDimension } from './sheetDimension';
import { DamagedEntryError, readSheetText, type SheetTextEnd, type SheetTextHandlers } from './sheetTextSource';
import { readZipDirectory, type ZipEntry } from './zipDirectory';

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

/** Whether an entry is a worksheet part whose dimension record is rebuilt before it is read. */
export const isRepairedWorksheet = (name: string) => WORKSHEET_PART.test(name);

/**
 * Damaged data is the file's fault; a buffer the browser could not allocate
 * (RangeError) is not, and the caller says so; the size limit speaks for itself.
 */
function archiveFailure(error: unknown): unknown {
  if (error instanceof RangeError || (error instanceof Error && error.message === UNPACKED_TOO_LARGE_MESSAGE)) return error;
  return new Error(NOT_A_WORKBOOK_MESSAGE);
}

/**
 * An archive whose sizes were checked before anything was inflated: a stored
 * entry is as long as its data, and a deflated one is never longer than its
 * declared size (see entryInflation), so the declared sizes bound what can be
 * inflated. The inflated bytes are counted all the same as they come.
 */
export class WorkbookArchive {
  private readonly entries = new Map<string, ZipEntry>();
  private readonly inflated = new Map<string, Promise<Uint8Array>>();
  private readonly streamed = new Set<string>();
  private readonly inProgress: Promise<unknown>[] = [];
  private inflatedBytes = 0;
  private readonly pageInflation = new PageInflation();

  constructor(bytes: Uint8Array) {
    let directory: ZipEntry[];
    try {
      directory = readZipDirectory(bytes);
    } catch {
      throw new Error(NOT_A_WORKBOOK_MESSAGE);
    }
    let declared = 0;
    for (const entry of directory) {
      if (entry.compression !== STORED && entry.compression !== DEFLATE) throw new Error(UNKNOWN_METHOD_MESSAGE);
      declared += entry.compression === STORED ? entry.data.length : entry.declaredSize;
      if (declared > MAX_UNPACKED_BYTES) throw new Error(UNPACKED_TOO_LARGE_MESSAGE);
      this.entries.set(entry.name, entry);
    }
  }

  get names(): string[] {
    return [...this.entries.keys()];
  }

  has(name: string): boolean {
    return this.entries.has(name);
  }

  /** Whether the entry was taken in pieces (and so never held whole). */
  readInPieces(name: string): boolean {
    return this.streamed.has(name);
  }

  /** An entry's bytes, whole (inflated once however often asked); undefined when there is no such entry. */
  bytes(name: string): Promise<Uint8Array> | undefined {
    const entry = this.entries.get(name);
    if (entry === undefined) return undefined;
    let bytes = this.inflated.get(name);
    if (bytes === undefined) {
      bytes = inflateEntry(entry, this.pageInflation.takes(entry)).then(
        (inflated) => {
          this.count(inflated.length);
          return inflated;
        },
        (error: unknown) => Promise.reject(archiveFailure(error)),
      );
      this.inflated.set(name, bytes);
      this.inProgress.push(bytes);
      // Its failure is reported by settled() even when no reader waits for this entry.
      bytes.catch(() => {});
    }
    return bytes;
  }

  /** An entry's text, decoded as UTF-8; undefined when there is no such entry. */
  async text(name: string): Promise<string | undefined> {
    const entry = this.entries.get(name);
    if (entry === undefined) return undefined;
    if (isSmallEntry(entry) || this.inflated.has(name)) return strFromU8(await this.bytes(name)!);
    // A larger one is made in a worker like a worksheet's text, decoded there too.
    const pieces: string[] = [];
    await this.readSheetText(name, { text: (piece) => pieces.push(piece), dimension: () => {} }, false);
    return pieces.join('');
  }

  /**
   * A part's text, made in pieces while the page reads the ones before (see
   * sheetTextSource), its dimension record repaired when `repaired` (by
   * default, when it is a worksheet part). Rejects only with the archive's
   * own failure.
   */
  readSheetText(name: string, handlers: Pick<SheetTextHandlers, 'text' | 'dimension'>, repaired = isRepairedWorksheet(name)): Promise<SheetTextEnd> {
    this.streamed.add(name);
    const reading = readSheetText(this.entries.get(name)!, repaired, {
      ...handlers,
      inflated: (bytes) => this.count(bytes),
    }).catch((error: unknown) => Promise.reject(error instanceof DamagedEntryError ? new Error(NOT_A_WORKBOOK_MESSAGE) : archiveFailure(error)));
    this.inProgress.push(reading);
    reading.catch(() => {}); // settled() reports it too
    return reading;
  }

  /**
   * Inflates every entry not yet read and waits for all of them, so that a
   * damaged entry anywhere in the file refuses it. Rejects with the archive's
   * own failure.
   */
  async settled(): Promise<void> {
    for (const name of this.entries.keys()) if (!this.streamed.has(name)) void this.bytes(name);
    await Promise.all(this.inProgress);
  }

  private count(bytes: number): void {
    this.inflatedBytes += bytes;
    if (this.inflatedBytes > MAX_UNPACKED_BYTES) throw new Error(UNPACKED_TOO_LARGE_MESSAGE);
  }
}

/** Every entry of the archive, by name, inflated whole. */
export async function unpackWorkbook(bytes: Uint8Array): Promise<Entries> {
  const archive = new WorkbookArchive(bytes);
  const entries: Record<string, Uint8Array> = {};
  await Promise.all(archive.names.map(async (name) => (entries[name] = await archive.bytes(name)!)));
  return entries;
}

/** The workbook's bytes with every worksheet part repaired, packed again under the same names. */
export async function repairWorkbook(bytes: Uint8Array): Promise<Uint8Array> {
  const entries = await unpackWorkbook(bytes);
  const repaired: Record<string, Uint8Array> = {};
  for (const [name, entry] of Object.entries(entries)) {
    repaired[name] = isRepairedWorksheet(name) ? strToU8(repairSheetDimension(strFromU8(entry))) : entry;
  }
  return zipSync(repaired);
}
