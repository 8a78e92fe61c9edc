// Hands the download address to the system browser through the host's URL
// opener, which opens https addresses only. The binding is loaded on demand,
// so the interface's first load does not carry it.

import { UPDATE_MANIFEST_URL, type UpdateInfo } from './updateCheck';

/** Shown when the address could not be opened: the user can still go to our site by hand. */
export const DOWNLOAD_FAILED_TEXT = `İndirme sayfası açılamadı. ${new URL(UPDATE_MANIFEST_URL).hostname} adresini ziyaret edin.`;

/** Resolves once the host opened the address; rejects when the binding or the host failed. */
export async function openUpdateDownload(info: UpdateInfo): Promise<void> {
  const { openUrl } = await import('../../state/bridge/opener');
  await openUrl(info.downloadUrl);
}
