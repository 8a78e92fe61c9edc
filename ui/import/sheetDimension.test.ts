import { describe, expect, it } from 'vitest';
import { CELL_OUTSIDE_SHEET_MESSAGE, columnLettersToNumber, columnNumberToLetters, repairSheetDimension, SheetDimensionRepair } from './sheetDimension';

describe('columnLettersToNumber', () => {
  it.each([
    ['A', 1],
    ['Z', 26],
    ['AA', 27],
    ['AZ', 52],
    ['XFD', 16384],
  ])('%s is column %i', (letters, column) => {
    expect(columnLettersToNumber(letters)).toBe(column);
  });
});

describe('repairSheetDimension', () => {
  const cells = '<sheetData><row r="1"><c r="A1"/><c r="F2" t="s"><v>0</v></c></row><row r="120"><c r="B120"/></row></sheetData>';

  it.each([
    ['a dimension of A1 over cells to F120', `<dimension ref="A1"/>${cells}`, `<dimension ref="A1:F120"/>${cells}`],
    ['other attributes dropped, spacing normalised', `<dimension ref="A1" x:y="1"  />${cells}`, `<dimension ref="A1:F120"/>${cells}`],
    ['only the first self-closing one', `<dimension ref="A1"/><dimension ref="B2"/>${cells}`, `<dimension ref="A1:F120"/><dimension ref="B2"/>${cells}`],
    ['no cells: A1:A1', '<dimension ref="C9"/><sheetData/>', '<dimension ref="A1:A1"/><sheetData/>'],
    ['column and row from different cells', '<dimension ref="A1"/><c r="AB3"/><c r="C77"/>', '<dimension ref="A1:AB77"/><c r="AB3"/><c r="C77"/>'],
    ['greatest column by number, not by text', '<dimension ref="A1"/><c r="Z1"/><c r="AA1"/><c r="B1"/>', '<dimension ref="A1:AA1"/><c r="Z1"/><c r="AA1"/><c r="B1"/>'],
  ])('%s', (_, sheet, repaired) => {
    expect(repairSheetDimension(sheet)).toBe(repaired);
  });

  it.each([
    ['not self-closing', `<dimension ref="A1"></dimension>${cells}`],
    ['a prefixed element', `<x:dimension ref="A1"/>${cells}`],
    ['no dimension', cells],
    ['a longer element name', `<dimensions ref="A1"/>${cells}`],
  ])('leaves the text alone: %s', (_, sheet) => {
    expect(repairSheetDimension(sheet)).toBe(sheet);
  });

  it.each([
    ['<col r="Z9"/>', 'another element that begins with c'],
    ['<c xr="Z9"/>', 'an attribute whose name only ends in r'],
    ['<c r="z9"/>', 'small letters'],
    ['<c r="Z"/>', 'no digits'],
    ["<c r='Z9'/>", 'single quotes'],
  ])('does not count %s (%s)', (tag) => {
    expect(repairSheetDimension(`<dimension ref="A1"/><c r="B2"/>${tag}`)).toContain('<dimension ref="A1:B2"/>');
  });

  it.each(['<c r="XFE1"/>', '<c r="A1048577"/>', `<c r="${'A'.repeat(5000)}1"/>`])('refuses a cell past XFD1048576: %s', (tag) => {
    expect(() => repairSheetDimension(`<dimension ref="A1"/>${tag}`)).toThrow(CELL_OUTSIDE_SHEET_MESSAGE);
  });

  it('takes a cell at XFD1048576 itself', () => {
    expect(repairSheetDimension('<dimension ref="A1"/><c r="XFD1048576"/>')).toContain('ref="A1:XFD1048576"');
  });

  // The rule as two regular expressions: the plain reading of how cells and
  // the dimension element are recognised, against which the scan is checked.
  function byExpressions(sheet: string): string {
    let letters = 'A';
    let row = 1;
    for (const [, cellLetters, digits] of sheet.matchAll(/<c\b[^>]*?\br="([A-Z]+)([0-9]+)"/g)) {
      if (columnLettersToNumber(cellLetters) > columnLettersToNumber(letters)) letters = cellLetters;
      row = Math.max(row, Number(digits));
    }
    return sheet.replace(/<dimension\b[^>]*\/>/, `<dimension ref="A1:${letters}${row}"/>`);
  }

  it('recognises cells and the dimension element exactly as the rule reads, on texts made of the pieces that matter', () => {
    const pieces = ['<c', '<c ', '<cx', ' r="', 'xr="', 'r="', 'B', 'AA', '7', '12', '"', '>', '/>', '/', ' ', '<dimension', '<dimension ', 'ref="C3"', '<row r="4">'];
    let seed = 7;
    const random = (below: number) => {
      seed = (seed * 1_103_515_245 + 12_345) % 2 ** 31;
      return seed % below;
    };
    for (let round = 0; round < 3_000; round++) {
      const sheet = Array.from({ length: 1 + random(24) }, () => pieces[random(pieces.length)]).join('');
      expect(repairSheetDimension(sheet), sheet).toBe(byExpressions(sheet));
    }
  });

  it.each([
    ['unclosed cell tags', '<c '.repeat(400_000)],
    ['unclosed dimension elements', '<dimension '.repeat(150_000)],
    ['unclosed tags with attributes that are no references', '<c r="a" '.repeat(200_000)],
  ])('reads a part of %s in one pass', (_, sheet) => {
    // The plain expressions take minutes over such a text.
    expect(repairSheetDimension(sheet)).toBe(sheet);
  });
});

describe('SheetDimensionRepair', () => {
  /** The repair of a text cut into pieces at the given places, its dimension element filled in at the end. */
  function repairInPieces(text: string, cuts: number[]): string {
    const out: string[] = [];
    let dimensionAt = -1;
    const repair = new SheetDimensionRepair({ text: (piece) => out.push(piece), dimension: () => (dimensionAt = out.push('') - 1) });
    [0, ...cuts].forEach((from, index) => repair.push(text.slice(from, cuts[index] ?? text.length)));
    const { row, column } = repair.end();
    if (dimensionAt >= 0) out[dimensionAt] = `<dimension ref="A1:${columnNumberToLetters(column)}${row}"/>`;
    return out.join('');
  }

  const cells = '<sheetData><row r="1"><c r="A1"/><c r="F2" t="s"><v>0</v></c></row><row r="120"><c r="B120"/></row></sheetData>';
  it.each([
    ['a dimension of A1 over cells to F120', `<worksheet><dimension ref="A1"/>${cells}</worksheet>`],
    ['a dimension element with more attributes', `<dimension ref="A1"      x="y"/>${cells}`],
    ['a dimension in a comment, then the real one', `<!-- <dimension/> --><dimension ref="A1"/>${cells}`],
    ['cell tags inside a comment and CDATA', `<dimension ref="A1"/><!-- <c r="Z900"/> --><![CDATA[<c r="AB7">]]>${cells}`],
    ['no dimension', cells],
    ['a dimension that is not self-closing', `<dimension ref="A1"></dimension>${cells}`],
    ['a dimension after the cells', `${cells}<dimension ref="Q1"/>`],
    ['a text without tags', 'just text, no tags'],
  ])('gives what the whole-text repair gives, however the text is cut: %s', (_, text) => {
    const whole = repairSheetDimension(text);
    for (let cut = 0; cut <= text.length; cut++) expect(repairInPieces(text, [cut])).toBe(whole);
    // And in pieces of a few characters each.
    const everyThree = Array.from({ length: Math.floor(text.length / 3) }, (_, index) => (index + 1) * 3);
    expect(repairInPieces(text, everyThree)).toBe(whole);
  });

  it('refuses a cell past XFD1048576 cut across two pieces, before passing its piece on', () => {
    const passed: string[] = [];
    const repair = new SheetDimensionRepair({ text: (piece) => passed.push(piece), dimension: () => {} });
    repair.push('<dimension ref="A1"/><c r="A1"/><c r="XF');
    expect(() => repair.push('E1"/>')).toThrow(CELL_OUTSIDE_SHEET_MESSAGE);
    expect(passed.join('')).not.toContain('XF');
  });
});
