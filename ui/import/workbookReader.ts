// The part of the reader that is loaded on first use, with the zip and XML
// libraries it stands on: the interface starts without them.

import { pickedFileBytes } from '../state/pickedFile';
import type { SheetGrid } from './orderRows';
import { UNREADABLE_FILE_MESSAGE } from './readOrderWorkbook';
import { repairSheetDimension } from './sheetDimension';
import { readFirstSheet } from './sheetReader';
import { startSheetTextWorkers, stopUnusedSheetTextWorkers } from './sheetTextSource';
import { isRepairedWorksheet, WorkbookArchive } from './workbookArchive';

export { repairWorkbook } from './workbookArchive';

export const TOO_LARGE_TO_OPEN_MESSAGE = 'Excel dosyası okunamadı: dosyanın içeriği bu bilgisayarda açılamayacak kadar büyük.';

// The large parts a read makes side by side: the first sheet and the shared strings.
const LARGE_PARTS_AT_ONCE = 2;

/**
 * The grid of a picked file's first sheet (see readWorkbookGrid). The workers
 * that make its large parts' texts start while the file's bytes are read.
 */
export async function readFileGrid(file: Blob): Promise<SheetGrid> {
  startSheetTextWorkers(LARGE_PARTS_AT_ONCE);
  try {
    return await readWorkbookGrid(await pickedFileBytes(file, UNREADABLE_FILE_MESSAGE));
  } finally {
    stopUnusedSheetTextWorkers();
  }
}

/**
 * The grid of the workbook's first sheet, read straight from the archive's
 * entries instead of from a repaired archive packed only to be unpacked
 * again: the grid is the same, without the round trip.
 *
 * The file is refused as if every entry were unpacked and every worksheet
 * part repaired before the first sheet is read: a damaged entry anywhere
 * first, then a cell past XFD1048576 in any worksheet part, then whatever
 * failed in reading the first sheet.
 */
export async function readWorkbookGrid(bytes: Uint8Array): Promise<SheetGrid> {
  try {
    const archive = new WorkbookArchive(bytes);
    const outcome = await readFirstSheet(archive).then(
      (grid) => ({ grid }),
      (failure: unknown) => ({ failure }),
    );
    await archive.settled();
    for (const name of archive.names) {
      // The sheet read in pieces was repaired as it was read.
      if (isRepairedWorksheet(name) && !archive.readInPieces(name)) repairSheetDimension((await archive.text(name))!);
    }
    if ('failure' in outcome) throw outcome.failure;
    return outcome.grid;
  } catch (error) {
    // A buffer or text longer than the browser can hold (a part near the size
    // limit) fails with the engine's own English words; the user gets these.
    if (error instanceof RangeError) throw new Error(TOO_LARGE_TO_OPEN_MESSAGE);
    throw error;
  }
}
