// Writing and reading backup files. Inside the desktop host: the native save
// and open dialogs and the host's text-file service, which reaches only paths
// picked in those dialogs. In a plain browser: a download link and the page's
// own file chooser. These functions never look at the content; decodeBackup
// alone judges it.

import { pickedFileBytes } from './pickedFile';
import { isDesktopShell } from './stores';
import type { PickedBackupFile } from './types';

/** The names suggested for a backup and for the safety copy taken before a restore, with the local day. */
export const backupFileName = (day: string) => `pelvar-yedek-${day}.json`;
export const safetyCopyFileName = (day: string) => `pelvar-guvenlik-${day}.json`;

const BACKUP_FILTERS = [{ name: 'Pelvar yedeği', extensions: ['json'] }];

/** The file's own name: the part of the path after its last slash or backslash. */
export function fileNameOfPath(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

/** Offers the text as a file download; the link never joins the page. */
export function downloadInBrowser(text: string, fileName: string): void {
  const address = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
  const link = document.createElement('a');
  link.href = address;
  link.download = fileName;
  link.click();
  URL.revokeObjectURL(address);
}

/**
 * Writes a backup: true when written (or offered as a download in a browser),
 * false when the user cancelled the save dialog. Bridge refusals reject with
 * the host's text.
 */
export async function saveBackupFile(text: string, suggestedName: string): Promise<boolean> {
  if (!isDesktopShell()) {
    downloadInBrowser(text, suggestedName);
    return true;
  }
  const { saveDialog } = await import('./bridge/dialog');
  const path = await saveDialog({ title: 'Pelvar yedeğini kaydet', defaultPath: suggestedName, filters: BACKUP_FILTERS });
  if (typeof path !== 'string' || path === '') return false;
  const { writeTextFile } = await import('./bridge/fs');
  await writeTextFile(path, text);
  return true;
}

/**
 * The backup file picked in the native open dialog, or undefined when the user
 * cancelled or the page is not inside the host (the caller then uses the
 * page's file chooser).
 */
export async function openBackupFile(): Promise<PickedBackupFile | undefined> {
  if (!isDesktopShell()) return undefined;
  const { openDialog } = await import('./bridge/dialog');
  const path = await openDialog({ title: 'Pelvar yedeğini seç', multiple: false, directory: false, filters: BACKUP_FILTERS });
  if (typeof path !== 'string' || path === '') return undefined;
  const { readTextFile } = await import('./bridge/fs');
  return { name: fileNameOfPath(path), content: await readTextFile(path) };
}

export const UNREADABLE_PICKED_FILE_MESSAGE =
  'Yedek dosyası açılamadı. Dosya taşınmış, silinmiş ya da seçildikten sonra değişmiş olabilir; dosyayı yeniden seçin.';

/**
 * A file from the page's file chooser, decoded as UTF-8 like the host does:
 * a leading byte order mark dropped, invalid sequences as U+FFFD.
 */
export async function readPickedFile(file: Blob & { name: string }): Promise<PickedBackupFile> {
  const bytes = await pickedFileBytes(file, UNREADABLE_PICKED_FILE_MESSAGE);
  return { name: file.name, content: new TextDecoder('utf-8').decode(bytes) };
}
