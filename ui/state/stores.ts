// The state stores: where the whole payload lives between runs. Inside the
// desktop host it is row 1 of `app_state` in the host's SQLite database,
// reached over the invoke bridge; in a plain browser it is one local-storage
// value. Both keep no state of their own beyond the order of their saves.
//
// A stored payload that cannot be read, or that normalisation refuses (say one
// written by a later version), is never overwritten: `load` rejects with a
// Turkish message and writes nothing, so the user's data stays on disk until
// they restore a backup or update the application. The default state is
// written only when nothing at all is stored.

import { afterFrame } from './afterFrame';
import { decodeBackup, encodeBackup } from './backup';
import * as sql from './bridge/sql';
import { createDefaultState } from './defaultState';
import { freezeDeepSoon } from './frozen';
import { isUnchangedByNormalization, normalizeState } from './normalize';
import { parseJson } from './safeJson';
import { createSaveQueue } from './saveQueue';
import { prepareStoredText, storedTextPieces, toStoredText } from './storedText';
import type { AppState } from './types';

export interface StateStore {
  /** The payload to show: the stored one normalised, or the default state on a first start. */
  load(): Promise<AppState>;
  /** Stores the whole payload; settles once it (or a newer one) is stored. */
  save(state: AppState): Promise<void>;
  /** The backup text of a payload. */
  exportJson(state: AppState): string;
  /** The normalised payload of a backup text; throws with the backup messages. */
  importJson(text: string): AppState;
  /**
   * The stored text exactly as it is, or undefined when nothing is stored: what
   * a user keeps in a file before replacing a payload that would not load.
   */
  rawStoredText(): Promise<string | undefined>;
}

const DATABASE_URL = 'sqlite:pelvar.db';
export const STORAGE_KEY = 'pelvar:v1';

export const SELECT_PAYLOAD_SQL = 'SELECT payload FROM app_state WHERE id = 1';
export const UPSERT_PAYLOAD_SQL =
  'INSERT INTO app_state (id, payload, updated_at) VALUES (1, $1, CURRENT_TIMESTAMP) ' +
  'ON CONFLICT(id) DO UPDATE SET payload = $1, updated_at = CURRENT_TIMESTAMP';

const KEPT_DATA = ' Kayıtlı verilerinizin üzerine yazılmadı; bir yedekten geri yükleyebilirsiniz.';
export const CORRUPT_PAYLOAD_MESSAGE = `Kayıtlı veriler okunamadı: veri bozuk veya JSON biçiminde değil.${KEPT_DATA}`;
export const REFUSED_PAYLOAD_MESSAGE =
  `Kayıtlı veriler bu sürümle açılamıyor: veri daha yeni bir sürüme ait ya da geçerli bir Pelvar verisi değil.${KEPT_DATA}`;
const READ_FAILED_PREFIX = 'Kayıtlı veriler okunamadı. Ayrıntı: ';
const FIRST_WRITE_FAILED_PREFIX = 'Başlangıç verileri veritabanına kaydedilemedi. Ayrıntı: ';
const STORAGE_WRITE_FAILED_PREFIX = 'Veriler tarayıcının yerel deposuna yazılamadı. Ayrıntı: ';

/** True inside the desktop host: the host puts its bridge object on the page's window. */
export function isDesktopShell(): boolean {
  return globalThis.window?.__PELVAR_BRIDGE__ != null;
}

function reasonText(reason: unknown): string {
  return reason instanceof Error ? reason.message : String(reason);
}

/** A load failure as an Error with a Turkish sentence the root can show. */
function loadFailure(prefix: string, reason: unknown): Error {
  return new Error(prefix + reasonText(reason), { cause: reason });
}

interface StoredPayload {
  state: AppState;
  /** Normalisation changed nothing: the stored text already has the current form. */
  current: boolean;
}

/** The payload a stored text holds; rejects, never falls back to the default. */
function readStoredText(text: unknown): StoredPayload {
  let parsed: unknown;
  try {
    if (typeof text !== 'string') throw new TypeError('payload is not text');
    parsed = parseJson(text);
  } catch (reason) {
    throw new Error(CORRUPT_PAYLOAD_MESSAGE, { cause: reason });
  }
  const state = normalizeState(parsed);
  if (!state) throw new Error(REFUSED_PAYLOAD_MESSAGE);
  return { state, current: isUnchangedByNormalization(parsed, state) };
}

/**
 * The loaded payload, frozen (nothing may change a shown state in place; its
 * lists a slice of records after each frame once it is shown), with the
 * texts of its lists prepared in the background for the first save.
 */
function loaded(state: AppState): AppState {
  void freezeDeepSoon(state, afterFrame).then(() => prepareStoredText(state, afterFrame));
  return state;
}

const backupCodec = {
  exportJson: (state: AppState) => encodeBackup(state),
  importJson: decodeBackup,
};

/** What the SQLite store's load reads: the database's name and the select's answer, as the host gave it. */
export interface StoredRead {
  db: string;
  rows: unknown;
}

/**
 * The stored row as the load reads it: its text only goes to the parse, so a
 * large one may come with its letters beyond Latin-1 as JSON escapes, which the
 * page lays out and parses at half the cost. Nothing keeps that text: a save
 * writes the parsed state's own text, and the text kept for recovery is asked
 * for as it is stored (`rawStoredText`).
 */
async function readStoredRows(): Promise<StoredRead> {
  const db = await sql.loadDatabase(DATABASE_URL);
  return { db, rows: await sql.selectJson(db, SELECT_PAYLOAD_SQL, []) };
}

/**
 * Sends the requests of the SQLite store's load (open, then select) now, for
 * a store's first load to take: the page starts it before it has evaluated
 * its interface, so the host answers while the page is still getting ready.
 * Its failure is the load's to report; until the load takes it, it counts as
 * handled.
 */
export function startFirstRead(): Promise<StoredRead> {
  const read = readStoredRows();
  read.catch(() => undefined);
  return read;
}

/**
 * The store inside the host. Every load and save opens the database anew and
 * keeps no connection. Bridge refusals reach `save`'s caller as the host's
 * plain text; `load` turns them into an Error with a Turkish message. The
 * first load takes `firstRead` when given, in place of its own requests.
 */
export function createSqliteStore(firstRead?: Promise<StoredRead>): StateStore {
  async function writeText(pieces: string[]): Promise<void> {
    const db = await sql.loadDatabase(DATABASE_URL);
    await sql.execute(db, UPSERT_PAYLOAD_SQL, [sql.textInPieces(pieces)]);
  }

  async function load(): Promise<AppState> {
    const read = firstRead ?? readStoredRows();
    firstRead = undefined;
    let db: string;
    let rows: unknown;
    try {
      ({ db, rows } = await read);
    } catch (reason) {
      throw loadFailure(READ_FAILED_PREFIX, reason);
    }
    // Only a real empty answer means "nothing stored"; anything else must not
    // lead to the default state being written over the user's row.
    if (!Array.isArray(rows)) throw loadFailure(READ_FAILED_PREFIX, 'beklenmeyen veritabanı yanıtı');
    if (rows.length > 0) return loaded(readStoredText((rows[0] as { payload?: unknown }).payload).state);

    const state = createDefaultState();
    try {
      await sql.execute(db, UPSERT_PAYLOAD_SQL, [toStoredText(state)]);
    } catch (reason) {
      throw loadFailure(FIRST_WRITE_FAILED_PREFIX, reason);
    }
    return loaded(state);
  }

  async function rawStoredText(): Promise<string | undefined> {
    const rows = await sql.select(await sql.loadDatabase(DATABASE_URL), SELECT_PAYLOAD_SQL, []);
    if (!Array.isArray(rows) || rows.length === 0) return undefined;
    const { payload } = rows[0] as { payload?: unknown };
    // A column value that is not text is kept as its JSON, so nothing of it is lost either.
    return typeof payload === 'string' ? payload : JSON.stringify(payload);
  }

  const enqueue = createSaveQueue(writeText);
  return { load, save: async (state) => enqueue(storedTextPieces(state)), rawStoredText, ...backupCodec };
}

type TextStorage = Pick<Storage, 'getItem' | 'setItem'>;

/**
 * The store in a plain browser: one local-storage value under `key`. A
 * payload that normalisation changed is written back at load, so the stored
 * text takes the current form; one it left as it was is not written again.
 * `storage` defaults to the page's local storage, looked up at each use (some
 * browsers throw on merely touching it when it is disabled).
 */
export function createLocalStorageStore(key: string = STORAGE_KEY, storage?: TextStorage): StateStore {
  const target = (): TextStorage => storage ?? globalThis.localStorage;

  async function load(): Promise<AppState> {
    let stored: string | null;
    try {
      stored = target().getItem(key);
    } catch (reason) {
      throw loadFailure(READ_FAILED_PREFIX, reason);
    }
    const { state, current } =
      stored !== null && stored !== '' ? readStoredText(stored) : { state: createDefaultState(), current: false };
    if (!current) {
      try {
        target().setItem(key, toStoredText(state));
      } catch (reason) {
        throw loadFailure(STORAGE_WRITE_FAILED_PREFIX, reason);
      }
    }
    return loaded(state);
  }

  const enqueue = createSaveQueue((text) => target().setItem(key, text));
  const rawStoredText = async () => target().getItem(key) ?? undefined;
  return { load, save: async (state) => enqueue(toStoredText(state)), rawStoredText, ...backupCodec };
}

/**
 * The SQLite store inside the host (its first load taking `firstRead` when
 * given), else the local-storage store for `key`.
 */
export function createStateStore(key: string = STORAGE_KEY, firstRead?: Promise<StoredRead>): StateStore {
  return isDesktopShell() ? createSqliteStore(firstRead) : createLocalStorageStore(key);
}
