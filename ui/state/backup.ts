// The backup file format: a JSON envelope around the whole payload, written
// indented so that a user can open it in a text editor. Decoding accepts an
// envelope or a bare payload (the compact text a store holds) and hands back
// only what normalisation accepts.

import { normalizeState } from './normalize';
import { parseJson } from './safeJson';
import type { AppState, Timestamp } from './types';

/** The interface's application version, written into every backup. */
export const APP_VERSION = '0.1.1';

const BACKUP_FORMAT = 'pelvar-backup';
const BACKUP_VERSION = 1;

const UNREADABLE_BACKUP_MESSAGE = 'Yedek dosyası okunamadı. Dosya bozuk veya JSON biçiminde değil.';
const INVALID_BACKUP_MESSAGE = 'Geçerli bir Pelvar yedeği seçin.';

/**
 * Far deeper than any payload's records are nested, far shallower than the
 * depth at which an engine's JSON writer runs out of stack. A payload
 * nested past it would decode, then fail every save of it.
 */
const MAX_NESTING = 100;

/** Whether objects and lists lie more than `limit` levels below the value; walked without recursion. */
function nestsDeeperThan(value: unknown, limit: number): boolean {
  const pending: [unknown, number][] = [[value, 0]];
  while (pending.length > 0) {
    const [current, depth] = pending.pop()!;
    if (depth > limit) return true;
    for (const member of Object.values(current as object)) {
      if (typeof member === 'object' && member !== null) pending.push([member, depth + 1]);
    }
  }
  return false;
}

export interface BackupEnvelope {
  format: typeof BACKUP_FORMAT;
  backupVersion: typeof BACKUP_VERSION;
  appVersion: string;
  createdAt: Timestamp;
  state: AppState;
}

/** The file text of the payload's backup: the envelope indented by two blanks. */
export function encodeBackup(state: AppState, now: Date = new Date()): string {
  const envelope: BackupEnvelope = {
    format: BACKUP_FORMAT,
    backupVersion: BACKUP_VERSION,
    appVersion: APP_VERSION,
    createdAt: now.toISOString(),
    state,
  };
  return JSON.stringify(envelope, null, 2);
}

function isEnvelope(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && Object.hasOwn(value, 'format');
}

/**
 * The normalised payload a backup text holds. Throws an Error with one of the
 * two messages above. `appVersion` and `createdAt` are not read: a backup of
 * any version restores when its payload passes normalisation.
 */
export function decodeBackup(text: string): AppState {
  let parsed: unknown;
  try {
    // A byte order mark left in by an editor is not part of the JSON.
    parsed = parseJson(text.replace(/^\uFEFF/, ''));
  } catch {
    throw new Error(UNREADABLE_BACKUP_MESSAGE);
  }
  let candidate = parsed;
  if (isEnvelope(parsed)) {
    if (parsed.format !== BACKUP_FORMAT || parsed.backupVersion !== BACKUP_VERSION) {
      throw new Error(INVALID_BACKUP_MESSAGE);
    }
    candidate = parsed.state;
  }
  const state = normalizeState(candidate);
  if (!state || nestsDeeperThan(state, MAX_NESTING)) throw new Error(INVALID_BACKUP_MESSAGE);
  return state;
}
