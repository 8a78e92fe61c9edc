// The dimension record of a worksheet part, rewritten from the cells the part
// really holds. Exporters write a dimension of A1 over thousands of cells, and
// a reader that sizes its grid by that record would drop all but one.
//
// This is the one place where worksheet text is read by patterns instead of
// the XML parser: it looks only at cell start tags and one element, and must
// run before the parser sees the sheet.

export const LAST_COLUMN = 16_384; // XFD
export const LAST_ROW = 1_048_576;

export const CELL_OUTSIDE_SHEET_MESSAGE =
  'Excel dosyası okunamadı: bir hücre adresi çalışma sayfasının sınırı olan XFD1048576 hücresinin ötesinde.';

// "<c" ending its name, then before the tag's ">" an attribute r (its name
// beginning there too) holding capital letters and digits. \b is exactly
// "between a letter, digit or underscore and anything else".
const CELL_REFERENCE = /<c\b[^>]*?\br="([A-Z]+)([0-9]+)"/g;
// The first self-closing, unprefixed dimension element.
const SELF_CLOSING_DIMENSION = /<dimension\b[^>]*\/>/;

/** A = 1, Z = 26, AA = 27, XFD = 16384. */
export function columnLettersToNumber(letters: string): number {
  let column = 0;
  for (const letter of letters) column = column * 26 + (letter.charCodeAt(0) - 64);
  return column;
}

/** The letters of a column number: 1 = A, 27 = AA. */
export function columnNumberToLetters(column: number): string {
  let letters = '';
  for (let n = column; n > 0; n = Math.floor((n - 1) / 26)) letters = String.fromCharCode(65 + ((n - 1) % 26)) + letters;
  return letters;
}

/**
 * The worksheet text with its first self-closing dimension element replaced
 * by one that reaches from A1 to the greatest column and the greatest row of
 * its cells (taken apart, so they may come from two cells). Throws, before
 * anything is built from it, when a cell lies past XFD1048576.
 */
export function repairSheetDimension(sheetXml: string): string {
  let lastLetters = 'A';
  let lastColumn = 1;
  let lastRow = 1;
  for (const [, letters, digits] of sheetXml.matchAll(CELL_REFERENCE)) {
    // More than three letters is past XFD whatever they are; checking the
    // length first keeps a thousand-letter reference from being summed.
    const column = letters.length > 3 ? Infinity : columnLettersToNumber(letters);
    const row = Number(digits);
    if (column > LAST_COLUMN || row > LAST_ROW) throw new Error(CELL_OUTSIDE_SHEET_MESSAGE);
    if (column > lastColumn) {
      lastColumn = column;
      lastLetters = letters;
    }
    if (row > lastRow) lastRow = row;
  }
  return sheetXml.replace(SELF_CLOSING_DIMENSION, () => `<dimension ref="A1:${lastLetters}${lastRow}"/>`);
}
