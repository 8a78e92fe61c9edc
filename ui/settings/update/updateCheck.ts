// The update check: one GET of the update manifest ("latest.json") on our
// update server, straight from the web view (not through the host's bridge),
// checked and compared with the running version. It shows and stores
// nothing; the root decides what to do with the answer.

import { formatSemver, isNewerVersion, parseSemver } from './version';

/** Where the update manifest is published; its host is also named when the download cannot be opened. */
export const UPDATE_MANIFEST_URL = 'https://pelvar.app/guncelleme/latest.json';

/** A newer version than the running one, as the banner shows it. */
export interface UpdateInfo {
  version: string;
  downloadUrl: string;
  notes?: string;
}

const FETCH_FAILED = 'Güncelleme bilgisi alınamadı.';
const CURRENT_VERSION_INVALID = 'Mevcut uygulama sürümü geçersiz.';
const VERSION_INVALID = 'Sürüm bilgisi geçersiz.';
const DOWNLOAD_URL_INVALID = 'İndirme adresi geçersiz.';

/** The download address as an absolute https URL; anything else is refused. */
function httpsUrl(value: unknown): URL {
  let url: URL;
  try {
    url = new URL(String(value ?? ''));
  } catch {
    throw new Error(DOWNLOAD_URL_INVALID);
  }
  if (url.protocol !== 'https:') throw new Error(DOWNLOAD_URL_INVALID);
  return url;
}

/**
 * The update a manifest offers over `currentVersionText`, or undefined when it
 * is not newer. The address is checked before the versions are compared, so
 * a broken manifest fails whatever version it names.
 */
export function parseUpdateManifest(currentVersionText: string, manifest: unknown): UpdateInfo | undefined {
  const current = parseSemver(currentVersionText);
  if (!current) throw new Error(CURRENT_VERSION_INVALID);
  if (typeof manifest !== 'object' || manifest === null) throw new Error(VERSION_INVALID);
  const fields = manifest as Record<string, unknown>;
  const offered = parseSemver(fields.version);
  if (!offered) throw new Error(VERSION_INVALID);
  const downloadUrl = httpsUrl(fields.downloadUrl);
  if (!isNewerVersion(current, offered)) return undefined;
  const info: UpdateInfo = { version: formatSemver(offered), downloadUrl: downloadUrl.href };
  if (typeof fields.notes === 'string') info.notes = fields.notes;
  return info;
}

/**
 * A manifest is a few hundred bytes. An answer past this is not one, and
 * reading on would let a broken or hostile server fill the page's memory.
 */
const MAX_MANIFEST_BYTES = 64 * 1024;

/** The answer's body as text, refused once it grows past MAX_MANIFEST_BYTES. */
async function manifestText(response: Response): Promise<string> {
  if (!response.body) return '';
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let size = 0;
  let text = '';
  for (;;) {
    const { done, value } = await reader.read();
    if (done) return text + decoder.decode();
    size += value.byteLength;
    if (size > MAX_MANIFEST_BYTES) {
      reader.cancel().catch(() => undefined);
      throw new Error(FETCH_FAILED);
    }
    text += decoder.decode(value, { stream: true });
  }
}

/** Fetches and checks the manifest; rejects on any network, status, size, JSON or manifest failure. */
export async function fetchUpdateInfo(currentVersionText: string, manifestUrl: string): Promise<UpdateInfo | undefined> {
  const response = await fetch(manifestUrl, {
    method: 'GET',
    cache: 'no-store',
    headers: { Accept: 'application/json' },
  });
  if (!response.ok) throw new Error(FETCH_FAILED);
  return parseUpdateManifest(currentVersionText, JSON.parse(await manifestText(response)));
}
