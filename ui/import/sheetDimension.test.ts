import { describe, expect, it } from 'vitest';
import { CELL_OUTSIDE_SHEET_MESSAGE, columnLettersToNumber, repairSheetDimension } from './sheetDimension';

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
});
