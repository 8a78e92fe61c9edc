// The worksheet text made in pieces (as the worker makes it) against the whole-text repair.

import { deflateSync, inflateSync, strToU8 } from 'fflate';
import { crc32 } from './crc32';
import { describe, expect, it } from 'vitest';
import { worksheetXml, type RowSpec } from './fixtures/workbookBuilder';
import { columnNumberToLetters, repairSheetDimension } from './sheetDimension';
import { makeSheetText, type SheetTextMessage } from './sheetText';

const DEFLATE = 8;

/** A worksheet of about 2 MB: several pieces of compressed input and of text. */
function largeSheet(lastRowXml = ''): string {
  const rows: RowSpec[] = [];
  for (let row = 1; row <= 20_000; row++) rows.push([{ v: `R-${row}`, t: 'str' }, { v: 'N11', t: 'inlineStr' }, { v: row / 4 }]);
  return worksheetXml({ name: 'sayfa', part: 'sheet1.xml', rows, dimension: 'A1' }).replace('</sheetData>', `${lastRowXml}</sheetData>`);
}

/** The checksum of what the data inflates to, as an honest archive records it. */
const crcOf = (data: Uint8Array) => crc32(inflateSync(data));

function make(data: Uint8Array, declaredSize: number, repaired = true, crc = crcOf(data)) {
  const messages: SheetTextMessage[] = [];
  makeSheetText({ data, compression: DEFLATE, declaredSize, crc, repaired }, (message) => messages.push(message));
  const texts = messages.filter((m) => m.kind === 'text').length;
  const last = messages.at(-1)!;
  const text = messages
    .map((m) => {
      if (m.kind === 'text') return m.text;
      if (m.kind === 'dimension' && last.kind === 'end' && last.end) return `<dimension ref="A1:${columnNumberToLetters(last.end.column)}${last.end.row}"/>`;
      return '';
    })
    .join('');
  const inflated = messages.reduce((sum, m) => sum + (m.kind === 'inflated' ? m.bytes : 0), 0);
  return { text, texts, last, inflated };
}

describe('makeSheetText', () => {
  it('gives in pieces the text the whole-text repair gives, and counts every inflated byte', () => {
    const xml = largeSheet();
    const bytes = strToU8(xml);
    const { text, texts, last, inflated } = make(deflateSync(bytes), bytes.length);
    expect(texts).toBeGreaterThan(2);
    expect(text).toBe(repairSheetDimension(xml));
    expect(inflated).toBe(bytes.length);
    expect(last).toEqual({ kind: 'end', end: { row: 20_000, column: 3 }, cellOutside: false });
  });

  it('passes a text that is not repaired on as it is', () => {
    const xml = largeSheet();
    const { text, last } = make(deflateSync(strToU8(xml)), xml.length, false);
    expect(text).toBe(xml);
    expect(last).toEqual({ kind: 'end', end: undefined, cellOutside: false });
  });

  it('cuts an entry that inflates past its declared size short there', () => {
    const xml = largeSheet();
    const declared = 300_000;
    const { text, inflated } = make(deflateSync(strToU8(xml)), declared, false);
    expect(inflated).toBe(declared);
    expect(text).toBe(xml.slice(0, declared));
  });

  it('reports a cell past XFD1048576 in the last piece at the end, after the whole entry is inflated', () => {
    const xml = largeSheet('<row r="20001"><c r="XFE20001"><v>1</v></c></row>');
    const { last, inflated } = make(deflateSync(strToU8(xml)), xml.length);
    expect(last).toEqual({ kind: 'end', end: undefined, cellOutside: true });
    expect(inflated).toBe(xml.length);
  });

  it('reports damaged data', () => {
    const data = deflateSync(strToU8(largeSheet()));
    data.fill(0xff, 1000, 2000);
    expect(make(data, 3_000_000, true, 0).last).toEqual({ kind: 'damaged' });
  });

  it('reports data that inflates to other bytes than the checksum the archive states', () => {
    const bytes = strToU8(largeSheet());
    const data = deflateSync(bytes);
    expect(make(data, bytes.length, true, crcOf(data) ^ 1).last).toEqual({ kind: 'damaged' });
  });
});
