// A worksheet part's text made from its archive entry, piece by piece:
// inflated, decoded as UTF-8 and, for a worksheet part, given its repaired
// dimension record. It runs in a worker for a large entry, so the page only
// parses while the rest of the text is still being made, and never freezes
// on a big or hostile entry.

import { crc32 } from './crc32';
import { inflateInPieces } from './entryInflation';
import { SheetDimensionRepair } from './sheetDimension';

export interface SheetTextRequest {
  /** The entry's data as it lies in the archive. */
  data: Uint8Array;
  compression: number;
  declaredSize: number;
  /** The checksum the archive states for the entry's uncompressed bytes. */
  crc: number;
  /** Whether the text gets its dimension record repaired. */
  repaired: boolean;
}

export type SheetTextMessage =
  /** Bytes inflated, for the archive's count. */
  | { kind: 'inflated'; bytes: number }
  | { kind: 'text'; text: string }
  /** The place of the repaired dimension element. */
  | { kind: 'dimension' }
  /** The end: the repair's greatest row and column (none for a text not repaired), or a cell past XFD1048576 anywhere in it. */
  | { kind: 'end'; end?: { row: number; column: number }; cellOutside: boolean }
  | { kind: 'damaged' };

const STORED = 0;
// Compressed input inflated at a time, and text decoded at a time: small
// pieces, because a large piece costs the most where memory is freshly mapped.
// The inflater gives each input piece's output in a new buffer beside a
// rolling one it reallocates once it passes 1 MiB: an input piece that
// inflates to well under that (16 KiB of XML to about 110 KiB) keeps both in
// memory already mapped, and inflates about twice as fast as 128 KiB did. A
// text piece under 128 KiB is one the page takes into the memory its
// short-lived values reuse, not a fresh mapping of its own.
const INPUT_PIECE_BYTES = 16 * 1024;
const TEXT_PIECE_BYTES = 64 * 1024;

/**
 * Makes the text, telling `send` each piece as it is made. The entry is never
 * longer than its declared size: one that inflates past it is cut short there
 * (its XML then fails to parse), so an understated size cannot fill memory.
 */
export function makeSheetText({ data, compression, declaredSize, crc, repaired }: SheetTextRequest, send: (message: SheetTextMessage) => void): void {
  let cellOutside = false;
  const sendText = (text: string) => send({ kind: 'text', text });
  const repair = repaired ? new SheetDimensionRepair({ text: sendText, dimension: () => send({ kind: 'dimension' }) }) : undefined;
  const take = (text: string) => {
    if (cellOutside) return;
    try {
      if (repair) repair.push(text);
      else sendText(text);
    } catch {
      // The repair refuses the cell; the rest is still inflated, since a damaged entry is the first thing to report.
      cellOutside = true;
    }
  };
  const decoder = new TextDecoder();
  let checksum = 0;
  const takeBytes = (bytes: Uint8Array) => {
    checksum = crc32(bytes, checksum);
    send({ kind: 'inflated', bytes: bytes.length });
    for (let at = 0; at < bytes.length; at += TEXT_PIECE_BYTES) take(decoder.decode(bytes.subarray(at, at + TEXT_PIECE_BYTES), { stream: true }));
  };

  let cutShort = false;
  try {
    if (compression === STORED) takeBytes(data);
    else cutShort = inflateInPieces(data, declaredSize, INPUT_PIECE_BYTES, takeBytes);
  } catch {
    send({ kind: 'damaged' });
    return;
  }
  // An entry cut short at its declared size fails as the unfinished XML it now is.
  if (!cutShort && checksum !== crc) {
    send({ kind: 'damaged' });
    return;
  }
  take(decoder.decode());
  let end: { row: number; column: number } | undefined;
  try {
    end = repair?.end();
  } catch {
    cellOutside = true;
  }
  send({ kind: 'end', end: cellOutside ? undefined : end, cellOutside });
}
