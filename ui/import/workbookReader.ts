// The part of the reader that is loaded on first use, with the zip and XML
// libraries it stands on: the interface starts without them.

import type { SheetGrid } from './orderRows';
import { readFirstSheet } from './sheetReader';
import { repairedParts, unpackWorkbook } from './workbookArchive';

export { repairWorkbook } from './workbookArchive';

export const TOO_LARGE_TO_OPEN_MESSAGE = 'Excel dosyası okunamadı: dosyanın içeriği bu bilgisayarda açılamayacak kadar büyük.';

/**
 * The grid of the workbook's first sheet. The repaired parts go to the sheet
 * reader as they are, instead of being packed into a new archive only to be
 * unpacked again: the grid is the same, without the second round trip.
 */
export async function readWorkbookGrid(bytes: Uint8Array): Promise<SheetGrid> {
  try {
    return await readFirstSheet(repairedParts(await unpackWorkbook(bytes)));
  } catch (error) {
    // A buffer or text longer than the browser can hold (a part near the size
    // limit) fails with the engine's own English words; the user gets these.
    if (error instanceof RangeError) throw new Error(TOO_LARGE_TO_OPEN_MESSAGE);
    throw error;
  }
}
