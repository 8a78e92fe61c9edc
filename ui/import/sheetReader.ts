// The first worksheet of a workbook as a grid of cell values. Its text is
// made in pieces as its entry is inflated (see sheetText), and the page
// parses each piece while the next is being made.

import type { SheetGrid } from './orderRows';
import { CELL_OUTSIDE_SHEET_MESSAGE } from './sheetDimension';
import { GridBuilder } from './sheetGrid';
import type { WorkbookArchive } from './workbookArchive';
import {
  FIRST_SHEET_MISSING,
  readDateStyles,
  readWorkbookFacts,
  SHARED_STRINGS_PART,
  sharedStringHandlers,
  STYLE_PARTS,
  WORKBOOK_FACT_PARTS,
  type PartText,
} from './workbookParts';
import { readFailure, xmlPieceParser, type XmlPieceParser } from './xmlParts';

/** The texts of a few whole parts, for the readers of the small parts. */
async function partTexts(archive: WorkbookArchive, names: readonly string[]): Promise<PartText> {
  const texts = new Map(await Promise.all(names.map(async (name) => [name, await archive.text(name)] as const)));
  return (name) => texts.get(name);
}

/**
 * Work on a part's text as its pieces come: once one piece's work throws, the
 * rest is skipped and the failure kept, to be thrown when the text is in.
 */
function firstFailure() {
  let failure: unknown;
  const keep = (error: unknown) => {
    failure ??= error;
  };
  return {
    keep,
    run(work: () => void): void {
      if (failure !== undefined) return;
      try {
        work();
      } catch (error) {
        keep(error);
      }
    },
    rethrow(): void {
      if (failure !== undefined) throw failure;
    },
  };
}

/** The shared-string table, its text parsed piece by piece as it is made. */
async function readSharedStringTable(archive: WorkbookArchive): Promise<string[]> {
  const strings: string[] = [];
  if (!archive.has(SHARED_STRINGS_PART)) return strings;
  const parser = xmlPieceParser(SHARED_STRINGS_PART, sharedStringHandlers(strings));
  const parse = firstFailure();
  await archive.readSheetText(SHARED_STRINGS_PART, { text: (text) => parse.run(() => parser.write(text)), dimension: () => {} }, false);
  parse.rethrow();
  parser.close();
  return strings;
}

/** The grid of the workbook's first worksheet (the first listed in the workbook, whatever its part's name). */
export async function readFirstSheet(archive: WorkbookArchive): Promise<SheetGrid> {
  // The shared strings are read from the start, side by side with the sheet's text.
  const sharedStrings = readSharedStringTable(archive);
  const styles = partTexts(archive, STYLE_PARTS);
  for (const reading of [sharedStrings, styles]) reading.catch(() => {}); // awaited below, or reported by the archive
  const { firstSheetPart, epochMs } = readWorkbookFacts(await partTexts(archive, WORKBOOK_FACT_PARTS));
  if (!archive.has(firstSheetPart)) throw readFailure(FIRST_SHEET_MISSING);

  // A failure to read the sheet waits for the end of its text: the repair,
  // which looks at every cell start tag of the whole text, refuses a cell past
  // XFD1048576 first.
  const parse = firstFailure();
  // The sheet's text starts coming (from a worker) before the page has read
  // the styles; the pieces that come before that wait. The shared strings
  // are read beside the sheet, and put in its cells at the end.
  let waiting: (() => void)[] | undefined = [];
  const whenReady = (work: () => void) => (waiting ? waiting.push(work) : parse.run(work));
  const reading = archive.readSheetText(firstSheetPart, {
    text: (text) => whenReady(() => parser.write(text)),
    // The grid is the range of its cells, whatever the dimension says.
    dimension: () => {},
  });
  let builder: GridBuilder | undefined;
  let parser!: XmlPieceParser;
  try {
    const styleTexts = await styles;
    parse.run(() => {
      builder = new GridBuilder(readDateStyles(styleTexts), epochMs);
      parser = xmlPieceParser(firstSheetPart, { open: builder.onOpen, text: builder.onText, close: builder.onClose });
    });
  } catch (error) {
    parse.keep(error);
  }
  for (const work of waiting) parse.run(work);
  waiting = undefined;

  const { cellOutside } = await reading;
  if (cellOutside) throw new Error(CELL_OUTSIDE_SHEET_MESSAGE);
  // The shared strings and styles were read before the sheet, as far as what fails first goes.
  const strings = await sharedStrings;
  parse.run(() => parser.close());
  builder?.useSharedStrings(strings);
  parse.rethrow();
  return builder!.finish();
}
