// What the worksheet reader needs from the workbook's other parts: where the
// first sheet is, which date system the serial days count in, which cell
// styles are dates, and the shared-string table.

import { isDateFormat } from './numberFormats';
import { localName, parseXml, readFailure, type Attributes, type XmlHandlers } from './xmlParts';

/** The text of a workbook part by its entry name; undefined when the workbook has no such part. */
export type PartText = (name: string) => string | undefined;

export const WORKBOOK_PART = 'xl/workbook.xml';
const WORKBOOK_RELS = 'xl/_rels/workbook.xml.rels';
const STYLES_PART = 'xl/styles.xml';
export const SHARED_STRINGS_PART = 'xl/sharedStrings.xml';

/** The parts readWorkbookFacts reads. */
export const WORKBOOK_FACT_PARTS = [WORKBOOK_PART, WORKBOOK_RELS];
/** The part readDateStyles reads. */
export const STYLE_PARTS = [STYLES_PART];

export const FIRST_SHEET_MISSING = 'ilk çalışma sayfası dosyada bulunamadı.';

const MS_PER_DAY = 86_400_000;
// Serial day 0 of each date system, as milliseconds from 1970-01-01.
const EPOCH_1900 = Date.UTC(1899, 11, 30);
const EPOCH_1904 = Date.UTC(1904, 0, 1);

export interface WorkbookFacts {
  /** The entry name of the first sheet's worksheet part. */
  firstSheetPart: string;
  /** Milliseconds since 1970 of serial day 0. */
  epochMs: number;
}

/** An entry name from a relationship target, which is relative to xl/ unless it begins with "/". */
function resolveTarget(target: string): string {
  const parts = target.startsWith('/') ? [] : ['xl'];
  for (const piece of target.split('/')) {
    if (piece === '..') parts.pop();
    else if (piece !== '' && piece !== '.') parts.push(piece);
  }
  return parts.join('/');
}

const isTrue = (value: string | undefined) => value === '1' || value === 'true';

/** The first sheet listed in the workbook, found through the workbook's relationships; and the date system. */
export function readWorkbookFacts(part: PartText): WorkbookFacts {
  const workbook = part(WORKBOOK_PART);
  if (workbook === undefined) throw readFailure('çalışma kitabı bölümü (xl/workbook.xml) bulunamadı.');
  let sheetRelId: string | undefined;
  let sheetSeen = false;
  let date1904 = false;
  parseXml(workbook, WORKBOOK_PART, {
    open(name, attributes) {
      if (name === 'workbookPr') date1904 = isTrue(attributes.date1904);
      else if (name === 'sheet' && !sheetSeen) {
        sheetSeen = true;
        sheetRelId = relationshipId(attributes);
      }
    },
  });
  if (!sheetSeen) throw readFailure('çalışma kitabında çalışma sayfası yok.');

  const targets = new Map<string, string>();
  const rels = part(WORKBOOK_RELS);
  if (rels !== undefined) {
    parseXml(rels, WORKBOOK_RELS, {
      open(name, attributes) {
        if (name === 'Relationship' && attributes.Id && attributes.Target && attributes.TargetMode !== 'External') {
          targets.set(attributes.Id, resolveTarget(attributes.Target));
        }
      },
    });
  }
  const firstSheetPart = sheetRelId === undefined ? undefined : targets.get(sheetRelId);
  if (firstSheetPart === undefined) throw readFailure(FIRST_SHEET_MISSING);
  return { firstSheetPart, epochMs: date1904 ? EPOCH_1904 : EPOCH_1900 };
}

/** The sheet's relationship id: the `id` attribute in the relationships namespace, whatever its prefix. */
function relationshipId(attributes: Attributes): string | undefined {
  for (const name in attributes) if (name.includes(':') && localName(name) === 'id') return attributes[name];
  return undefined;
}

/** A serial day (with its time of day as the fraction) as a UTC date-and-time. */
export function serialToDate(serial: number, epochMs: number): Date {
  return new Date(epochMs + Math.round(serial * MS_PER_DAY));
}

/** For each cell style index, whether its number format is a date or time. */
export function readDateStyles(part: PartText): boolean[] {
  const styles = part(STYLES_PART);
  if (styles === undefined) return [];
  const customCodes = new Map<number, string>();
  const styleFormats: number[] = [];
  let inCellXfs = false;
  parseXml(styles, STYLES_PART, {
    open(name, attributes) {
      if (name === 'numFmt') customCodes.set(Number(attributes.numFmtId), attributes.formatCode ?? '');
      else if (name === 'cellXfs') inCellXfs = true;
      else if (name === 'xf' && inCellXfs) styleFormats.push(Number(attributes.numFmtId ?? 0));
    },
    close(name) {
      if (name === 'cellXfs') inCellXfs = false;
    },
  });
  return styleFormats.map((id) => isDateFormat(id, customCodes.get(id)));
}

const ESCAPED_CHARACTER = /_x([0-9A-Fa-f]{4})_/g;

/**
 * A cell text as written with its escapes read: a character that XML cannot
 * hold as it is (Excel writes a carriage return so) stands as _x, four hex
 * digits and _, and an underscore that would start such an escape as _x005F_.
 * One pass from the left, so "_x005F_x000D_" is the text "_x000D_".
 */
export function unescapeCellText(text: string): string {
  return text.includes('_x') ? text.replace(ESCAPED_CHARACTER, (_, hex: string) => String.fromCharCode(parseInt(hex, 16))) : text;
}

/**
 * The shared-string table, each text trimmed, collected into `strings` as a
 * parser reports the part. A string item's text is the concatenation of its
 * text runs, each with its escapes read; phonetic runs (rPh) are left out.
 */
export function sharedStringHandlers(strings: string[]): XmlHandlers {
  let current: string[] | undefined;
  let run: string | undefined;
  let phoneticDepth = 0;
  return {
    open(name) {
      if (name === 'si') current = [];
      else if (name === 'rPh') phoneticDepth++;
      else if (name === 't' && phoneticDepth === 0) run = '';
    },
    text(text) {
      if (run !== undefined) run += text;
    },
    close(name) {
      if (name === 't') {
        if (run !== undefined) current?.push(unescapeCellText(run));
        run = undefined;
      } else if (name === 'rPh') phoneticDepth--;
      else if (name === 'si' && current) {
        strings.push(current.join('').trim());
        current = undefined;
      }
    },
  };
}
