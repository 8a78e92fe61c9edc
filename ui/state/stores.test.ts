import { afterEach, describe, expect, it, vi } from 'vitest';
import { decodeBackup } from './backup';
import { createDefaultState } from './defaultState';
import { isFrozenDeep } from './frozen';
import {
  CORRUPT_PAYLOAD_MESSAGE,
  REFUSED_PAYLOAD_MESSAGE,
  SELECT_PAYLOAD_SQL,
  STORAGE_KEY,
  UPSERT_PAYLOAD_SQL,
  createLocalStorageStore,
  createStateStore,
  isDesktopShell,
  startFirstRead,
} from './stores';
import type { AppState } from './types';

/** A text with every character beyond U+00FF as its JSON escape, as the bridge may give a large one to parse. */
const escapedBeyondLatin1 = (text: string) =>
  text.replace(/[^\u0000-\u00ff]/g, (unit) => `\\u${unit.charCodeAt(0).toString(16).padStart(4, '0')}`);

/**
 * The host's SQL service as the bridge exposes it: row 1 of app_state, the
 * upsert and the select, refusals as plain texts; a text given in pieces
 * arrives as the text they form, and a select whose texts are only parsed
 * answers them escaped. `hold` makes executes wait until the test releases
 * them, to overlap saves.
 */
function fakeHost(initialPayload?: string) {
  const host = {
    row: initialPayload === undefined ? undefined : { payload: initialPayload, updated_at: '2026-07-01 10:00:00' },
    calls: [] as string[],
    /** Every request as sent: the command and its arguments. */
    requests: [] as [string, unknown][],
    refuse: new Set<string>(),
    hold: false,
    /** Set to make the select answer something other than a row list. */
    oddSelectAnswer: undefined as unknown,
    held: [] as (() => void)[],
    /** Whether each select asked for texts it only parses. */
    selectsForJson: [] as boolean[],
    /** Every value given in pieces, with the pieces. */
    pieced: new Map<unknown, readonly string[]>(),
    bridge: {
      longText: (pieces: readonly string[]) => {
        const value = Object.freeze({});
        host.pieced.set(value, [...pieces]);
        return value;
      },
      invoke: async (cmd: string, payload?: unknown, options?: { jsonTexts?: boolean }): Promise<unknown> => {
        host.calls.push(cmd);
        host.requests.push([cmd, payload]);
        if (host.refuse.has(cmd)) throw `Command ${cmd} not allowed by ACL`;
        const args = payload as { db: string; query?: string; values?: unknown[] };
        if (cmd === 'plugin:sql|load') return args.db;
        expect(args.db).toBe('sqlite:pelvar.db');
        if (cmd === 'plugin:sql|select') {
          expect([args.query, args.values]).toEqual([SELECT_PAYLOAD_SQL, []]);
          if (host.oddSelectAnswer !== undefined) return host.oddSelectAnswer;
          const forJson = options?.jsonTexts === true;
          host.selectsForJson.push(forJson);
          if (!host.row) return [];
          return [{ payload: forJson ? escapedBeyondLatin1(host.row.payload) : host.row.payload }];
        }
        if (cmd === 'plugin:sql|execute') {
          expect(args.query).toBe(UPSERT_PAYLOAD_SQL);
          expect(args.values).toHaveLength(1);
          if (host.hold) await new Promise<void>((release) => host.held.push(release));
          const value = args.values![0];
          const payload = typeof value === 'string' ? value : host.pieced.get(value)!.join('');
          host.row = { payload, updated_at: '2026-07-12 06:30:00' };
          return [1, 1];
        }
        throw `unknown command ${cmd}`;
      },
    },
  };
  vi.stubGlobal('window', { __PELVAR_BRIDGE__: host.bridge });
  return host;
}

type FakeHost = ReturnType<typeof fakeHost>;

function memoryStorage(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  return {
    data,
    getItem: (key: string) => data.get(key) ?? null,
    setItem: (key: string, value: string) => void data.set(key, value),
  };
}

function withNote(note: string): AppState {
  const state = createDefaultState();
  state.cards[0].note = note;
  return state;
}

const flush = () => new Promise((r) => setTimeout(r, 0));

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('isDesktopShell and createStateStore', () => {
  it('picks the store by the presence of the bridge object only', async () => {
    expect(isDesktopShell()).toBe(false);
    vi.stubGlobal('window', {});
    expect(isDesktopShell()).toBe(false);
    const host = fakeHost();
    expect(isDesktopShell()).toBe(true);
    await createStateStore().load();
    expect(host.calls[0]).toBe('plugin:sql|load');
  });
});

describe('SQLite store', () => {
  it('writes the default state on the first start, and only then', async () => {
    const host = fakeHost();
    const store = createStateStore();
    expect(await store.load()).toEqual(createDefaultState());
    expect(host.calls).toEqual(['plugin:sql|load', 'plugin:sql|select', 'plugin:sql|execute']);
    expect(host.row!.payload).toBe(JSON.stringify(createDefaultState()));

    host.calls = [];
    expect(await store.load()).toEqual(createDefaultState());
    expect(host.calls).toEqual(['plugin:sql|load', 'plugin:sql|select']);
  });

  it('gives an old stored payload normalised without writing it back', async () => {
    const old = JSON.stringify({ schemaVersion: 2, cards: [{ id: 'card-world' }], statements: [] });
    const host = fakeHost(old);
    const state = await createStateStore().load();
    expect(state.schemaVersion).toBe(5);
    expect(state.cards[0].origin).toBe('demo');
    expect(host.row!.payload).toBe(old);
  });

  it('gives back what it saved, and keeps the last good row when a save is refused', async () => {
    const host = fakeHost();
    const store = createStateStore();
    await store.save(withNote('bir'));
    expect(await store.load()).toEqual(withNote('bir'));
    // Handed over in its pieces, which form exactly the compact text.
    expect(host.pieced.size).toBe(1);
    expect(host.row!.payload).toBe(JSON.stringify(withNote('bir')));

    host.refuse.add('plugin:sql|execute');
    await expect(store.save(withNote('iki'))).rejects.toBe('Command plugin:sql|execute not allowed by ACL');
    expect(JSON.parse(host.row!.payload).cards[0].note).toBe('bir');
  });

  it('stores the exact texts of saves made before the loaded lists are frozen and after', async () => {
    const text = JSON.stringify(createDefaultState());
    const host = fakeHost(text);
    const store = createStateStore();
    const loaded = await store.load();
    const changed = { ...loaded, cards: loaded.cards.slice(1) };
    // Right after the load, as a quick completion and its undo would be, before any list is frozen.
    expect(isFrozenDeep(loaded.statements)).toBe(false);
    await store.save(changed);
    expect(host.row!.payload).toBe(JSON.stringify(changed));
    await store.save(loaded);
    expect(host.row!.payload).toBe(text);

    await vi.waitFor(() => expect(Object.values(loaded).every(isFrozenDeep)).toBe(true));
    // Then the lists' texts are written ahead for the saves.
    for (let i = 0; i < 20; i++) await flush();
    await store.save(changed);
    expect(host.row!.payload).toBe(JSON.stringify(changed));
    await store.save(loaded);
    expect(host.row!.payload).toBe(text);
  });

  it('asks the host to open the database in the very task that saves, once it has loaded', async () => {
    const host = fakeHost();
    const store = createStateStore();
    await store.load();
    host.calls = [];
    const saved = store.save(withNote('bir'));
    // Nothing else (the page drawing the change) runs before the first request is on its way.
    expect(host.calls).toEqual(['plugin:sql|load']);
    await saved;
    expect(host.calls).toEqual(['plugin:sql|load', 'plugin:sql|execute']);
  });

  it.each([
    ['a text that is not JSON', '{"schemaVersion":5,"cards":[', CORRUPT_PAYLOAD_MESSAGE],
    ['a payload of a later version', JSON.stringify({ ...createDefaultState(), schemaVersion: 6 }), REFUSED_PAYLOAD_MESSAGE],
    ['an empty text', '', CORRUPT_PAYLOAD_MESSAGE],
  ])('refuses to load %s and leaves it stored', async (_, stored, message) => {
    const host = fakeHost(stored);
    await expect(createStateStore().load()).rejects.toThrowError(new Error(message));
    expect(host.row!.payload).toBe(stored);
    expect(host.calls).not.toContain('plugin:sql|execute');
  });

  it.each(['plugin:sql|load', 'plugin:sql|select'])('turns a refused %s at load into a Turkish error', async (cmd) => {
    const host = fakeHost();
    host.refuse.add(cmd);
    await expect(createStateStore().load()).rejects.toThrowError(
      new Error(`Kayıtlı veriler okunamadı. Ayrıntı: Command ${cmd} not allowed by ACL`),
    );
    expect(host.row).toBeUndefined();
  });

  it.each([
    ['a stored payload', (host: FakeHost) => void (host.row = { payload: JSON.stringify(withNote('bir')), updated_at: '' })],
    ['nothing stored', () => undefined],
    ['a refused open', (host: FakeHost) => void host.refuse.add('plugin:sql|load')],
    ['a refused select', (host: FakeHost) => void host.refuse.add('plugin:sql|select')],
    ['an odd select answer', (host: FakeHost) => void (host.oddSelectAnswer = null)],
    ['an unreadable payload', (host: FakeHost) => void (host.row = { payload: '{"bozuk', updated_at: '' })],
  ])('loads first from a read started ahead exactly as from its own requests: %s', async (_, arrange) => {
    // What the store's own first load sends and gives, the host arranged alike each time.
    async function firstLoad(readAhead: boolean) {
      const host = fakeHost();
      arrange(host);
      const read = readAhead ? startFirstRead() : undefined;
      // A read that failed before the load took it is no unhandled rejection, and is not asked again.
      for (let i = 0; i < 5; i++) await flush();
      const sentAhead = host.requests.length;
      const store = createStateStore(STORAGE_KEY, read);
      const outcome = await store.load().then(
        (state) => ({ state }),
        (failure: Error) => ({ message: failure.message, cause: failure.cause }),
      );
      return { host, store, sentAhead, requests: host.requests, outcome };
    }
    const own = await firstLoad(false);
    const ahead = await firstLoad(true);
    expect(ahead.requests).toEqual(own.requests);
    expect(ahead.outcome).toEqual(own.outcome);
    expect(ahead.sentAhead).toBe(ahead.host.calls.filter((c) => c !== 'plugin:sql|execute').length);

    // Only the first load takes it: a later one asks the host again.
    ahead.host.requests = [];
    await ahead.store.load().catch(() => undefined);
    expect(ahead.host.requests.slice(0, 1)).toEqual([['plugin:sql|load', { db: 'sqlite:pelvar.db' }]]);
  });

  it.each([null, { rows: [] }])('never writes the default state over an odd select answer %j', async (answer) => {
    const host = fakeHost('{"kept":true}');
    host.oddSelectAnswer = answer;
    await expect(createStateStore().load()).rejects.toThrowError(/^Kayıtlı veriler okunamadı\. Ayrıntı: /);
    expect(host.calls).not.toContain('plugin:sql|execute');
  });

  it('never lets an older overlapping save land after a newer one', async () => {
    const host = fakeHost();
    const store = createStateStore();
    host.hold = true;
    const saves = ['bir', 'iki', 'üç'].map((note) => store.save(withNote(note)));
    for (let i = 0; i < 10 && host.held.length === 0; i++) await flush();
    expect(host.held).toHaveLength(1);
    host.held.shift()!();
    for (let i = 0; i < 10 && host.held.length === 0; i++) await flush();
    host.held.shift()!();
    await Promise.all(saves);
    expect(JSON.parse(host.row!.payload).cards[0].note).toBe('üç');
    expect(host.calls.filter((c) => c === 'plugin:sql|execute')).toHaveLength(2);
  });
});

describe('local-storage store', () => {
  it('writes the default state under its key when nothing or the empty text is stored', async () => {
    for (const initial of [{}, { 'pelvar:v1': '' }] as Record<string, string>[]) {
      const storage = memoryStorage(initial);
      expect(await createLocalStorageStore('pelvar:v1', storage).load()).toEqual(createDefaultState());
      expect(storage.data.get('pelvar:v1')).toBe(JSON.stringify(createDefaultState()));
    }
  });

  it('writes an old payload back in the current form', async () => {
    const storage = memoryStorage({ k: JSON.stringify({ schemaVersion: 2, cards: [], statements: [], extra: 'kalır' }) });
    const state = await createLocalStorageStore('k', storage).load();
    expect(JSON.parse(storage.data.get('k')!)).toEqual(state);
    expect(state).toMatchObject({ schemaVersion: 5, extra: 'kalır', receivables: [] });
  });

  it('does not write a payload back that is already in the current form', async () => {
    const stored = JSON.stringify(withNote('bir'));
    const storage = memoryStorage({ k: stored });
    const writes: string[] = [];
    storage.setItem = (_key, value) => void writes.push(value);
    expect(await createLocalStorageStore('k', storage).load()).toEqual(withNote('bir'));
    expect(writes).toEqual([]);
  });

  it('leaves an unreadable payload in place and rejects with a Turkish message', async () => {
    const storage = memoryStorage({ k: 'not json' });
    await expect(createLocalStorageStore('k', storage).load()).rejects.toThrowError(new Error(CORRUPT_PAYLOAD_MESSAGE));
    expect(storage.data.get('k')).toBe('not json');
  });

  it('saves the compact text and rejects with the browser error when storage is full', async () => {
    const storage = memoryStorage();
    const store = createLocalStorageStore('k', storage);
    await store.save(withNote('ş • "tırnak"'));
    expect(await store.load()).toEqual(withNote('ş • "tırnak"'));
    expect(storage.data.get('k')).toContain('"note":"ş • \\"tırnak\\""');

    const full = new Error('QuotaExceededError');
    storage.setItem = () => {
      throw full;
    };
    await expect(store.save(withNote('x'))).rejects.toBe(full);
  });

  it('uses the page local storage by default and offers the backup codec', async () => {
    vi.stubGlobal('localStorage', memoryStorage());
    const store = createStateStore();
    const state = await store.load();
    expect(localStorage.getItem('pelvar:v1')).toBe(JSON.stringify(state));
    expect(store.importJson(store.exportJson(state))).toEqual(decodeBackup(store.exportJson(state)));
    expect(() => store.importJson('')).toThrowError('Yedek dosyası okunamadı. Dosya bozuk veya JSON biçiminde değil.');
  });
});

describe('the stored text as it is', () => {
  it('is handed over unread by both stores, and is undefined when nothing is stored', async () => {
    const unreadable = '{"schemaVersion":5, "cards": [ bozuk';
    const host = fakeHost(unreadable);
    const sqlite = createStateStore();
    await expect(sqlite.load()).rejects.toThrowError(new Error(CORRUPT_PAYLOAD_MESSAGE));
    expect(await sqlite.rawStoredText()).toBe(unreadable);
    host.row = undefined;
    expect(await sqlite.rawStoredText()).toBeUndefined();
    host.refuse.add('plugin:sql|select');
    await expect(sqlite.rawStoredText()).rejects.toBe('Command plugin:sql|select not allowed by ACL');
    expect(host.calls).not.toContain('plugin:sql|execute');

    const storage = memoryStorage({ k: unreadable });
    expect(await createLocalStorageStore('k', storage).rawStoredText()).toBe(unreadable);
    expect(await createLocalStorageStore('other', storage).rawStoredText()).toBeUndefined();
  });

  it('is what a user keeps, though the load read it escaped for its parse; a load that fails still fails', async () => {
    const unreadable = '{"schemaVersion":5,"cards":[{"note":"Şişli • 😀"}';
    const host = fakeHost(unreadable);
    const sqlite = createStateStore(STORAGE_KEY, startFirstRead());
    await expect(sqlite.load()).rejects.toThrowError(new Error(CORRUPT_PAYLOAD_MESSAGE));
    expect(await sqlite.rawStoredText()).toBe(unreadable);
    expect(host.selectsForJson).toEqual([true, false]);
  });

  it('saves a payload loaded through its escaped text character for character as it was stored', async () => {
    const stored = JSON.stringify(withNote('Şişli İş • "tırnak" \\ 😀 \u0001 \ufffd'));
    const host = fakeHost(stored);
    const store = createStateStore();
    const loaded = await store.load();
    expect(loaded).toEqual(JSON.parse(stored));
    await store.save(loaded);
    expect(host.row!.payload).toBe(stored);
    expect(host.selectsForJson).toEqual([true]);
  });
});
