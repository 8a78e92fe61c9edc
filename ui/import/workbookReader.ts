// The part of the reader that is loaded on first use, with the zip and XML
// libraries it stands on: the interface starts without them.

import type { SheetGrid } from './orderRows';
import { readFirstSheet } from './sheetReader';
import { repairedParts, unpackWorkbook } from './workbookArchive';

export { repairWorkbook } from './workbookArchive';

/**
 * The grid of the workbook's first sheet. The repaired parts go to the sheet
 * reader as they are, instead of being packed into a new archive only to be
 * unpacked again: the grid is the same, without the second round trip.
 */
export async function readWorkbookGrid(bytes: Uint8Array): Promise<SheetGrid> {
  return readFirstSheet(repairedParts(unpackWorkbook(bytes)));
}
