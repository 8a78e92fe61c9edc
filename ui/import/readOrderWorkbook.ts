// The order list a user picked, read into orders and row issues.

import { parseOrderRows, type ParseResult } from './orderRows';

const MAX_FILE_BYTES = 64 * 1024 * 1024;
export const FILE_TOO_LARGE_MESSAGE = 'Excel dosyası okunamadı: dosya 64 MB sınırından büyük.';
export const UNREADABLE_FILE_MESSAGE = 'Excel dosyası okunamadı: dosya açılamadı. Taşınmış, silinmiş ya da seçildikten sonra değişmiş olabilir; dosyayı yeniden seçin.';

const loadReader = () => import('./workbookReader');

/**
 * The orders and issues of the file's first worksheet. Fails with the
 * reader's own Turkish message for a file that is too large, not a workbook,
 * or broken; never gives a partial result.
 */
export async function readOrderWorkbook(file: Blob): Promise<ParseResult> {
  if (file.size > MAX_FILE_BYTES) throw new Error(FILE_TOO_LARGE_MESSAGE);
  const reader = await loadReader();
  return parseOrderRows(await reader.readFileGrid(file));
}

/** The workbook's bytes with the dimension record of every worksheet part rebuilt from its cells. */
export async function repairWorkbook(bytes: Uint8Array): Promise<Uint8Array> {
  return (await loadReader()).repairWorkbook(bytes);
}
