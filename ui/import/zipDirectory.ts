// The central directory of a zip archive held in memory: each entry's name,
// method, sizes and where its data lies, read without inflating anything, so
// that every limit can be checked before the work it guards and a large
// entry can be inflated in pieces as it is read.

export interface ZipEntry {
  name: string;
  /** 0 stored, 8 deflated; anything else is refused by the caller. */
  compression: number;
  /** The uncompressed size the archive states for the entry. */
  declaredSize: number;
  /** The CRC-32 the archive states for the entry's uncompressed bytes. */
  crc: number;
  /** The entry's data as it lies in the archive (a view, never a copy). */
  data: Uint8Array;
}

const END_OF_DIRECTORY = 0x06054b50;
const ZIP64_LOCATOR = 0x07064b50;
const ZIP64_END_OF_DIRECTORY = 0x06064b50;
const ZIP64_EXTRA = 0x0001;
const FULL = 0xffffffff;
// Deflate cannot shrink data by more than about 1032 to 1: a larger stated size is a lie.
const MAX_DEFLATE_RATIO = 1032;
// The end record (22 bytes) sits within a comment of at most 65,535 bytes of the end.
const END_SEARCH = 22 + 0xffff + 1;
const DEFLATE = 8;

const u16 = (d: Uint8Array, at: number) => d[at] | (d[at + 1] << 8);
const u32 = (d: Uint8Array, at: number) => (d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (d[at + 3] << 24)) >>> 0;
const u64 = (d: Uint8Array, at: number) => u32(d, at) + u32(d, at + 4) * 2 ** 32;

const utf8 = new TextDecoder();

/** A name as written: UTF-8 when the entry's flag says so, otherwise one byte a character. */
function entryName(bytes: Uint8Array, utf8Flag: boolean): string {
  if (utf8Flag) return utf8.decode(bytes);
  let name = '';
  for (const byte of bytes) name += String.fromCharCode(byte);
  return name;
}

/** The sizes and offset a zip64 extra field holds in place of those written as 0xFFFFFFFF. */
function zip64Sizes(d: Uint8Array, at: number, end: number, compressed: number, size: number, offset: number) {
  const wide = [size === FULL, compressed === FULL, offset === FULL];
  if (!wide.includes(true)) return { compressed, size, offset };
  for (; at + 4 < end; at += 4 + u16(d, at + 2)) {
    if (u16(d, at) !== ZIP64_EXTRA) continue;
    // The wide values follow in this order, each only when its narrow field is full.
    let field = at + 4;
    const next = (narrow: number, isWide: boolean) => {
      if (!isWide) return narrow;
      field += 8;
      return u64(d, field - 8);
    };
    return { size: next(size, wide[0]), compressed: next(compressed, wide[1]), offset: next(offset, wide[2]) };
  }
  return { compressed, size, offset };
}

/**
 * Every entry the central directory lists, in its order. Throws on an
 * archive that is not one, whose entries lie outside it, or whose entries
 * share their bytes: no writer makes one, and records that all point at one
 * piece of data make a file of a few hundred KiB ask for gigabytes of work.
 */
export function readZipDirectory(d: Uint8Array): ZipEntry[] {
  let end = d.length - 22;
  for (; u32(d, end) !== END_OF_DIRECTORY; end--) {
    if (end < 0 || d.length - end > END_SEARCH) throw new Error('no zip end record');
  }
  let count = u16(d, end + 8);
  let at = u32(d, end + 16);
  if (u32(d, end - 20) === ZIP64_LOCATOR) {
    const zip64End = u64(d, end - 12);
    if (u32(d, zip64End) === ZIP64_END_OF_DIRECTORY) {
      count = u32(d, zip64End + 32);
      at = u64(d, zip64End + 48);
    }
  }
  const entries: ZipEntry[] = [];
  const spans: { from: number; to: number }[] = [];
  for (; count > 0; count--) {
    const record = at;
    const nameLength = u16(d, at + 28);
    const extraLength = u16(d, at + 30);
    const extraAt = at + 46 + nameLength;
    const name = entryName(d.subarray(at + 46, extraAt), (u16(d, at + 8) & 0x800) !== 0);
    const compression = u16(d, at + 10);
    const { compressed, size, offset } = zip64Sizes(d, extraAt, extraAt + extraLength, u32(d, at + 20), u32(d, at + 24), u32(d, at + 42));
    at = extraAt + extraLength + u16(d, at + 32);
    const dataAt = offset + 30 + u16(d, offset + 26) + u16(d, offset + 28);
    if (at > d.length || dataAt + compressed > d.length || (compression === DEFLATE && size > compressed * MAX_DEFLATE_RATIO)) {
      throw new Error('zip entry outside the archive');
    }
    entries.push({ name, compression, declaredSize: size, crc: u32(d, record + 16), data: d.subarray(dataAt, dataAt + compressed) });
    spans.push({ from: offset, to: dataAt + compressed });
  }
  spans.sort((a, b) => a.from - b.from);
  for (let i = 1; i < spans.length; i++) {
    if (spans[i].from < spans[i - 1].to) throw new Error('zip entries overlap');
  }
  return entries;
}
