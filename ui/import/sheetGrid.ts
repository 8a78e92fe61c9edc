// A worksheet's cells, as the parser reports them, into a grid of cell
// values. The grid is built sparse: only cells with a value are stored, so a sheet that claims
// A1:XFD1048576 over three cells costs three cells, and the empty rows and
// columns at its end fall away by themselves.

import type { CellValue, SheetGrid } from './orderRows';
import {
  CELL_OUTSIDE_SHEET_MESSAGE,
  columnNumberToLetters,
  LAST_COLUMN,
  LAST_ROW,
} from './sheetDimension';
import { serialToDate, unescapeCellText } from './workbookParts';
import { readFailure, type Attributes } from './xmlParts';

export const GRID_TOO_LARGE_MESSAGE =
  'Excel dosyası okunamadı: çalışma sayfası 1.048.576 satır ve 16.384 sütun sınırını aşıyor.';

const EMPTY_ROW: readonly CellValue[] = Object.freeze([]);

/**
 * A shared-string cell, kept until the table is read (it is read beside the
 * sheet): its index, and what the cell held before, which an empty text leaves
 * in place as any empty value does.
 */
class SharedStringCell {
  constructor(
    readonly index: number,
    readonly before: GridCell,
  ) {}
}

type GridCell = CellValue | SharedStringCell;

export interface CellPosition {
  row: number;
  column: number;
}

/**
 * A reference such as "F120" as row and column numbers; undefined when it is
 * not one. Read by character codes: it runs for every cell of the sheet.
 */
function parseReference(reference: string): CellPosition | undefined {
  let at = 0;
  let column = 0;
  for (let code = reference.charCodeAt(0); code >= 65 && code <= 90; code = reference.charCodeAt(++at)) {
    // Past three letters the column is past XFD whatever they are; stop summing.
    column = at < 3 ? column * 26 + code - 64 : Infinity;
  }
  if (at === 0 || at === reference.length) return undefined;
  let row = 0;
  for (let i = at; i < reference.length; i++) {
    const digit = reference.charCodeAt(i) - 48;
    if (digit < 0 || digit > 9) return undefined;
    row = row * 10 + digit;
  }
  return { column, row };
}

function checkInsideSheet({ row, column }: CellPosition, message: string): void {
  if (row > LAST_ROW || column > LAST_COLUMN) throw new Error(message);
}

/** A date-and-time written without a zone is the sheet's wall-clock time: read as UTC, its day is the day written, wherever the reader is. */
const ZONELESS_DATE_TIME = /^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+$/;
const asUtc = (text: string) => (ZONELESS_DATE_TIME.test(text) ? `${text}Z` : text);

const validDate = (date: Date) => (Number.isNaN(date.getTime()) ? undefined : date);

/** Collects the cells of one worksheet part as the parser reports them. */
export class GridBuilder {
  private readonly rows: GridCell[][] = [];
  // The shared-string cells whose index passes every index before it: the
  // first of them past the end of the table is the first misfit among all.
  private readonly sharedIndexRecords: (CellPosition & { index: number })[] = [];
  // Where the shared-string cells lie, as row and column indexes in turn: the
  // texts go in there, without a walk along rows that may be XFD wide.
  private readonly sharedCellPlaces: number[] = [];
  private rowNumber = 0;
  private cell: (CellPosition & { type: string; style: number; hasValue: boolean }) | undefined;
  private insideCell = false;
  private text = '';
  private inValue = false;
  private inInlineText = false;
  private phoneticDepth = 0;

  constructor(
    private readonly dateStyles: readonly boolean[],
    private readonly epochMs: number,
  ) {}

  onOpen = (name: string, attributes: Attributes): void => {
    switch (name) {
      case 'c':
        return this.openCell(attributes);
      case 'v':
        this.inValue = true;
        if (this.cell) this.cell.hasValue = true;
        return;
      case 't':
        this.inInlineText = this.cell !== undefined && this.phoneticDepth === 0;
        if (this.inInlineText) this.cell!.hasValue = true;
        return;
      case 'rPh':
        this.phoneticDepth++;
        return;
      case 'row':
        // Well-formed XML may still nest a row inside a cell; the cell would lose its place.
        if (this.insideCell) throw readFailure('bir satır bir hücrenin içinde başlıyor.');
        this.rowNumber = attributes.r === undefined ? this.rowNumber + 1 : Number(attributes.r);
        if (!Number.isInteger(this.rowNumber) || this.rowNumber < 1) throw readFailure('bir satır numarası geçersiz.');
        checkInsideSheet({ row: this.rowNumber, column: 1 }, CELL_OUTSIDE_SHEET_MESSAGE);
        this.cell = undefined;
        return;
      case 'dimension':
        return this.readDimension(attributes.ref);
    }
  };

  onText = (text: string): void => {
    if (this.inValue || this.inInlineText) this.text += text;
  };

  onClose = (name: string): void => {
    switch (name) {
      case 'v':
        this.inValue = false;
        return;
      case 't':
        this.inInlineText = false;
        return;
      case 'rPh':
        this.phoneticDepth--;
        return;
      case 'c':
        return this.closeCell();
    }
  };

  /**
   * A dimension that claims more than a sheet can hold is refused. Its range
   * cuts nothing: a stale one would drop orders the sheet really holds.
   */
  private readDimension(ref: string | undefined): void {
    const end = ref === undefined ? undefined : parseReference(ref.slice(ref.lastIndexOf(':') + 1));
    if (end !== undefined) checkInsideSheet(end, GRID_TOO_LARGE_MESSAGE);
  }

  private openCell(attributes: Attributes): void {
    // A cell without a reference follows the one before it in its row.
    const previous = this.cell?.row === this.rowNumber ? this.cell.column : 0;
    const position = attributes.r === undefined ? { row: this.rowNumber, column: previous + 1 } : parseReference(attributes.r);
    if (position === undefined || position.row < 1) throw readFailure(`"${attributes.r}" bir hücre adresi değil.`);
    checkInsideSheet(position, CELL_OUTSIDE_SHEET_MESSAGE);
    this.cell = {
      row: position.row,
      column: position.column,
      type: attributes.t ?? 'n',
      style: attributes.s === undefined ? 0 : Number(attributes.s),
      hasValue: false,
    };
    this.insideCell = true;
    this.text = '';
  }

  private closeCell(): void {
    this.insideCell = false;
    const cell = this.cell!;
    const value = cell.hasValue ? this.cellValue(cell.type, cell.style, cell) : undefined;
    if (value === undefined || value === '') return;
    const row = (this.rows[cell.row - 1] ??= []);
    if (value instanceof SharedStringCell) {
      row[cell.column - 1] = new SharedStringCell(value.index, row[cell.column - 1]);
      this.sharedCellPlaces.push(cell.row - 1, cell.column - 1);
    } else {
      row[cell.column - 1] = value;
    }
  }

  private cellValue(type: string, style: number, position: CellPosition): GridCell {
    const text = this.text;
    switch (type) {
      case 'n': {
        if (text.trim() === '') return undefined;
        const number = Number(text);
        if (!Number.isFinite(number)) throw this.misfit(position);
        // A serial too far out for a date-and-time is no value at all, so the
        // row is reported as missing it rather than read with an empty text.
        return this.dateStyles[style] ? validDate(serialToDate(number, this.epochMs)) : number;
      }
      case 's': {
        const index = Number(text);
        if (!Number.isInteger(index) || index < 0) throw this.misfit(position);
        const records = this.sharedIndexRecords;
        if (records.length === 0 || index > records[records.length - 1].index) records.push({ row: position.row, column: position.column, index });
        return new SharedStringCell(index, undefined);
      }
      case 'str':
      case 'inlineStr':
        return unescapeCellText(text).trim();
      case 'e':
        return text.trim();
      case 'b': {
        const flag = text.trim();
        if (flag === '1' || flag === 'true') return true;
        if (flag === '0' || flag === 'false') return false;
        throw this.misfit(position);
      }
      case 'd': {
        const date = new Date(asUtc(text.trim()));
        if (Number.isNaN(date.getTime())) throw this.misfit(position);
        return date;
      }
      default:
        throw readFailure(`"${type}" bilinmeyen bir hücre türü.`);
    }
  }

  private misfit({ row, column }: CellPosition): Error {
    return readFailure(`${columnNumberToLetters(column)}${row} hücresindeki değer hücre türüne uymuyor.`);
  }

  /**
   * Puts the texts of the shared-string table in the cells that refer to it.
   * Throws at the first cell, in the order of the sheet, whose index is past
   * the table: it came before anything the parse failed at since.
   */
  useSharedStrings(strings: readonly string[]): void {
    const misfit = this.sharedIndexRecords.find(({ index }) => index >= strings.length);
    if (misfit !== undefined) throw this.misfit(misfit);
    const places = this.sharedCellPlaces;
    for (let at = 0; at < places.length; at += 2) {
      const row = this.rows[places[at]];
      const column = places[at + 1];
      // A place listed twice (a cell written again) has its text already.
      let value = row[column];
      while (value instanceof SharedStringCell) value = strings[value.index] === '' ? value.before : strings[value.index];
      row[column] = value;
    }
  }

  /**
   * The grid from A1 to the last cell, without the empty rows at the bottom
   * and the empty columns at the right.
   */
  finish(): SheetGrid {
    let height = 0;
    this.rows.forEach((row, index) => {
      while (row.length > 0 && row[row.length - 1] === undefined) row.length--;
      if (row.length > 0) height = index + 1;
    });
    // Every shared-string cell has its text by now (useSharedStrings).
    return Array.from({ length: height }, (_, index) => (this.rows[index] as CellValue[] | undefined) ?? EMPTY_ROW);
  }
}
