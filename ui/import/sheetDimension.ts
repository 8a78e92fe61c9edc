// The dimension record of a worksheet part, rewritten from the cells the part
// really holds. Exporters write a dimension of A1 over thousands of cells, and
// a reader that sizes its grid by that record would drop all but one.
//
// This is the one place where worksheet text is read by patterns instead of
// the XML parser: it looks only at cell start tags and one element, and must
// run before the parser sees the sheet. It is a scan by hand rather than a
// regular expression, since the expression's backtracking turns a part of
// unclosed tags into minutes of work on the page's thread.

export const LAST_COLUMN = 16_384; // XFD
export const LAST_ROW = 1_048_576;

export const CELL_OUTSIDE_SHEET_MESSAGE =
  'Excel dosyası okunamadı: bir hücre adresi çalışma sayfasının sınırı olan XFD1048576 hücresinin ötesinde.';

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

const SLASH = 47; // /
const QUOTE = 34; // "

/** A letter, digit or underscore: what a word boundary separates from anything else. */
function isWordCode(code: number): boolean {
  return (code >= 48 && code <= 57) || (code >= 65 && code <= 90) || (code >= 97 && code <= 122) || code === 95;
}

/**
 * Where the first ">" at or after `from` stands (the text's length without
 * one). Every start tag up to that ">" shares it, so it is looked up once
 * for them all: a text of unclosed tags costs one pass, not one per tag.
 */
function tagEnds(text: string): (from: number) => number {
  let end = -1;
  return (from) => {
    if (end < from) {
      end = text.indexOf('>', from);
      if (end === -1) end = text.length;
    }
    return end;
  };
}

interface CellReference {
  at: number;
  letters: string;
  digits: string;
  /** Just past its closing quote. */
  next: number;
}

/** The reference r="LETTERS DIGITS" whose name begins at `at`, when it is one (its name not part of a longer one). */
function referenceAt(text: string, at: number): CellReference | undefined {
  if (isWordCode(text.charCodeAt(at - 1))) return undefined;
  let index = at + 3;
  const lettersStart = index;
  while (text.charCodeAt(index) >= 65 && text.charCodeAt(index) <= 90) index++;
  const digitsStart = index;
  while (text.charCodeAt(index) >= 48 && text.charCodeAt(index) <= 57) index++;
  if (digitsStart === lettersStart || index === digitsStart || text.charCodeAt(index) !== QUOTE) return undefined;
  return { at, letters: text.slice(lettersStart, digitsStart), digits: text.slice(digitsStart, index), next: index + 1 };
}

/**
 * The reference of every cell start tag: "<c" ending its name, then before
 * the tag's ">" the first attribute r whose name begins there and whose
 * double-quoted value is capital letters and digits. One pass over the text:
 * the next reference found is kept for every tag that may still reach it.
 */
function* cellReferences(text: string): Generator<CellReference> {
  const tagEnd = tagEnds(text);
  let found: CellReference | undefined;
  let searchedTo = 0;
  const firstReferenceFrom = (from: number, before: number): CellReference | undefined => {
    if (found !== undefined && found.at >= from) return found.at < before ? found : undefined;
    found = undefined;
    for (let at = text.indexOf('r="', Math.max(from, searchedTo)); at !== -1; at = text.indexOf('r="', at + 1)) {
      searchedTo = at + 1;
      found = referenceAt(text, at);
      if (found !== undefined) break;
    }
    if (found === undefined) searchedTo = text.length;
    return found !== undefined && found.at < before ? found : undefined;
  };
  let at = text.indexOf('<c');
  while (at !== -1) {
    const nameEnd = at + 2;
    const reference = isWordCode(text.charCodeAt(nameEnd)) ? undefined : firstReferenceFrom(nameEnd, tagEnd(nameEnd));
    if (reference !== undefined) yield reference;
    at = text.indexOf('<c', reference?.next ?? nameEnd);
  }
}

/** Where the first self-closing, unprefixed dimension element begins and ends, if there is one. */
function selfClosingDimension(text: string): { start: number; end: number } | undefined {
  const tagEnd = tagEnds(text);
  const name = '<dimension';
  for (let start = text.indexOf(name); start !== -1; start = text.indexOf(name, start + name.length)) {
    const nameEnd = start + name.length;
    if (isWordCode(text.charCodeAt(nameEnd)) || nameEnd >= text.length) continue;
    const end = tagEnd(nameEnd);
    if (end === text.length) return undefined;
    if (text.charCodeAt(end - 1) === SLASH) return { start, end: end + 1 };
  }
  return undefined;
}

/** The greatest column and the greatest row among the cell references of a text, taken apart. */
class CellRange {
  private lastLetters = 'A';
  private lastColumn = 1;
  private lastRow = 1;

  /** Takes in the references of the cell start tags of a text; throws at one past XFD1048576. */
  scan(text: string): void {
    for (const { letters, digits } of cellReferences(text)) {
      // More than three letters is past XFD whatever they are; checking the
      // length first keeps a thousand-letter reference from being summed.
      const column = letters.length > 3 ? Infinity : columnLettersToNumber(letters);
      const row = Number(digits);
      if (column > LAST_COLUMN || row > LAST_ROW) throw new Error(CELL_OUTSIDE_SHEET_MESSAGE);
      if (column > this.lastColumn) {
        this.lastColumn = column;
        this.lastLetters = letters;
      }
      if (row > this.lastRow) this.lastRow = row;
    }
  }

  get end(): { row: number; column: number } {
    return { row: this.lastRow, column: this.lastColumn };
  }

  get element(): string {
    return `<dimension ref="A1:${this.lastLetters}${this.lastRow}"/>`;
  }
}

/**
 * The worksheet text with its first self-closing dimension element replaced
 * by one that reaches from A1 to the greatest column and the greatest row of
 * its cells (taken apart, so they may come from two cells). Throws, before
 * anything is built from it, when a cell lies past XFD1048576.
 */
export function repairSheetDimension(sheetXml: string): string {
  const range = new CellRange();
  range.scan(sheetXml);
  const dimension = selfClosingDimension(sheetXml);
  if (dimension === undefined) return sheetXml;
  return `${sheetXml.slice(0, dimension.start)}${range.element}${sheetXml.slice(dimension.end)}`;
}

/** Where the repaired text goes: the text, and the place of the replaced dimension element. */
export interface RepairedSheetSink {
  text(text: string): void;
  /** The replaced element's place; its range is known only once the whole text is in (see `end`). */
  dimension(): void;
}

/**
 * repairSheetDimension for a worksheet text that comes in pieces, passing the
 * repaired text on as it goes. A cell reference and the dimension element
 * both lie between a "<" and the next ">", so each piece is passed on up to
 * a tag that it leaves unfinished, and that tag waits for the next piece: what
 * is found is exactly what the whole text gives, and a cell past XFD1048576
 * throws before its piece is passed on.
 */
export class SheetDimensionRepair {
  private readonly range = new CellRange();
  private unfinished = '';
  private replaced = false;

  constructor(private readonly sink: RepairedSheetSink) {}

  push(piece: string): void {
    const text = this.unfinished + piece;
    // What waits holds no ">", so the last one is the piece's own.
    const lastClose = piece.lastIndexOf('>');
    const tagStart = text.indexOf('<', lastClose < 0 ? 0 : this.unfinished.length + lastClose + 1);
    this.unfinished = tagStart < 0 ? '' : text.slice(tagStart);
    this.pass(tagStart < 0 ? text : text.slice(0, tagStart));
  }

  /** Passes on the rest; gives the greatest row and column, the range of the replaced element. */
  end(): { row: number; column: number } {
    this.pass(this.unfinished);
    this.unfinished = '';
    return this.range.end;
  }

  private pass(text: string): void {
    this.range.scan(text);
    const dimension = this.replaced ? undefined : selfClosingDimension(text);
    if (dimension === undefined) {
      if (text !== '') this.sink.text(text);
      return;
    }
    this.replaced = true;
    this.sink.text(text.slice(0, dimension.start));
    this.sink.dimension();
    this.sink.text(text.slice(dimension.end));
  }
}
