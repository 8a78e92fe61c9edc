// The invoke bridge's answering path in the real window: JSON answers reach the promise that
// asked for them even when many are in flight, raw bytes and long texts travel unchanged, and
// what a page script cannot send or the host will not read is refused while the host carries on.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { startDesktopHost, type DesktopHost } from './desktop-host';

describe('invoke bridge', () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'pelvar-bridge-'));
  const backupPath = path.join(folder, 'yedek ğüşiöç.json');
  let host: DesktopHost;

  beforeAll(async () => {
    // The save dialog answers with this path, which the file service then admits.
    host = await startDesktopHost({ PELVAR_TEST_DIALOG_ANSWERS: backupPath });
  });

  afterAll(async () => {
    await host?.stop();
    rmSync(folder, { recursive: true, force: true });
  });

  it('answers each of many concurrent commands with its own JSON value', async () => {
    const answers = await host.run<unknown[]>(`
      const bridge = window.__PELVAR_BRIDGE__;
      await bridge.invoke('plugin:sql|load', { db: 'sqlite:pelvar.db' });
      return Promise.all(Array.from({ length: 24 }, (_, i) =>
        bridge.invoke('plugin:sql|select', { db: 'sqlite:pelvar.db', query: 'SELECT $1 AS n, $2 AS t', values: [i, 'ç' + i] })));`);
    expect(answers).toEqual(Array.from({ length: 24 }, (_, i) => [{ n: i, t: `ç${i}` }]));
  });

  it('carries raw bytes to the host and back unchanged', async () => {
    const text = '{"not":"ğüşiöçĞÜŞİÖÇ ₺ \\u0000"}\n';
    const result = await host.run<{ picked: unknown; read: string; isBytes: boolean }>(
      `
      const bridge = window.__PELVAR_BRIDGE__;
      const picked = await bridge.invoke('plugin:dialog|save', { options: {} });
      await bridge.invoke('plugin:fs|write_text_file', new TextEncoder().encode(arguments[0]),
        { headers: { path: encodeURIComponent(picked), options: '{}' } });
      const bytes = await bridge.invoke('plugin:fs|read_text_file', { path: picked });
      return { picked, read: new TextDecoder().decode(bytes), isBytes: bytes instanceof Uint8Array };`,
      text,
    );
    expect(result).toEqual({ picked: backupPath, read: text, isBytes: true });
    expect(readFileSync(backupPath, 'utf8')).toBe(text);
  });

  it('carries long texts of every kind unchanged, each to its own place', async () => {
    const texts = ['\u0000start', 'ç'.repeat(5000) + '😀\u0000"\\', '{"a":"' + 'x'.repeat(3000) + '"}'];
    const answer = await host.run<unknown>(
      `return window.__PELVAR_BRIDGE__.invoke('plugin:sql|select',
        { db: 'sqlite:pelvar.db', query: 'SELECT $1 AS a, $2 AS b, $3 AS c', values: arguments[0] });`,
      texts,
    );
    expect(answer).toEqual([{ a: texts[0], b: texts[1], c: texts[2] }]);
  });

  it('carries texts of several parts unchanged, and drops a part without the invoke key', async () => {
    const result = await host.run<{ same: boolean; length: number; records: boolean; keyless: string }>(`
      // A surrogate pair straddles the end of the first part's slice.
      const text = 'a'.repeat(4 * 2 ** 20 - 1) + '😀' + 'ğ'.repeat(2 ** 20) + '\u0000son';
      // Numbered records in several scripts over three parts: a byte changed, lost or moved in
      // the parts' deflating and inflating cannot go unseen.
      const records = Array.from({ length: 300000 }, (_, i) => '{"no":' + i + ',"ad":"Öz Ğüneş ₺ 😀"}').join(',');
      const select = async (value) => (await window.__PELVAR_BRIDGE__.invoke('plugin:sql|select', { db: 'sqlite:pelvar.db', query: 'SELECT $1 AS t', values: [value] }))[0];
      const row = await select(text);
      const recordsRow = await select(records);
      const keyless = await fetch('pelvar://localhost/.pelvar/invoke', {
        method: 'POST',
        headers: { 'Pelvar-Command': 'plugin%3Asql%7Cselect', 'Pelvar-Part': '0123456789abcdef0123456789abcdef/0' },
        body: new Uint8Array(16),
      }).then(() => 'answered', () => 'dropped');
      return { same: row.t === text, length: row.t.length, records: recordsRow.t === records, keyless };`);
    expect(result).toEqual({ same: true, length: 5 * 2 ** 20 + 5, records: true, keyless: 'dropped' });
  });

  it('carries the texts of a large answer each to its own place, in order, under any name', async () => {
    const result = await host.run<Record<string, unknown>>(`
      // Numbered records, so that a share out of order or in another text cannot go unseen; the
      // answer is deflated in pieces, and the short text sits inside the first of them.
      const records = (count, letter) => Array.from({ length: count }, (_, i) => letter + i).join(',');
      const texts = [records(400000, 'a'), 'ş'.repeat(2000), records(500000, 'ğ')];
      const [row] = await window.__PELVAR_BRIDGE__.invoke('plugin:sql|select', {
        db: 'sqlite:pelvar.db', query: 'SELECT $1 AS a, $2 AS "__proto__", $3 AS c', values: texts,
      });
      return {
        a: row.a === texts[0] ? 'same' : row.a.length,
        own: Object.getOwnPropertyNames(row).includes('__proto__') && Object.getPrototypeOf(row) === Object.prototype,
        proto: row['__proto__'] === texts[1] ? 'same' : String(row['__proto__']).length,
        c: row.c === texts[2] ? 'same' : row.c.length,
      };`);
    expect(result).toEqual({ a: 'same', own: true, proto: 'same', c: 'same' });
  });

  it('gives the JSON texts of a large answer one byte a character only to a caller that parses them, to the same value', async () => {
    const result = await host.run<Record<string, unknown>>(`
      const bridge = window.__PELVAR_BRIDGE__;
      const select = (value, options) => bridge.invoke('plugin:sql|select',
        { db: 'sqlite:pelvar.db', query: 'SELECT $1 AS t', values: [value] }, options).then(([row]) => row.t);
      const parsed = (text) => { try { return JSON.stringify(JSON.parse(text)); } catch { return 'error'; } };
      // The answer is deflated in pieces of 4 MiB, the first cut before the letter at that byte:
      // backslashes end the first piece, and the letter after them begins the second.
      const across = (backslashes) => '["' + 'a'.repeat(4 * 2 ** 20 - 2 - backslashes) + '\\\\'.repeat(backslashes) + 'ş", "' +
        Array.from({ length: 60000 }, (_, i) => 'Şişli İş ' + i + ' • 😀 \\\\u0130 \\\\\\\\ğ \\\\"ı\\\\" ç').join('') + '"]';
      const out = {};
      for (const [name, text] of [['paired', across(2)], ['unpaired', across(1)]]) {
        const forParse = await select(text, { jsonTexts: true });
        out[name] = {
          same: parsed(forParse) === parsed(text),
          parses: parsed(text) !== 'error',
          oneByte: !/[^\\u0000-\\u00ff]/.test(forParse) || forParse.includes('\\\\ş'),
          asStored: (await select(text)) === text,
        };
      }
      return out;`);
    expect(result).toEqual({
      paired: { same: true, parses: true, oneByte: true, asStored: true },
      unpaired: { same: true, parses: false, oneByte: true, asStored: true },
    });
  });

  it('carries a text given in pieces as the one text they form, and refuses a piece with a lone surrogate', async () => {
    const result = await host.run<Record<string, unknown>>(`
      const bridge = window.__PELVAR_BRIDGE__;
      const select = (value) => bridge.invoke('plugin:sql|select', { db: 'sqlite:pelvar.db', query: 'SELECT $1 AS t', values: [value] })
        .then(([row]) => row.t, (reason) => String(reason));
      // Several parts: a surrogate pair straddles the end of the first part's slice inside a
      // piece of its own, next to an empty piece; the text begins with U+0000.
      const long = ['\\u0000{', 'a'.repeat(4 * 2 ** 20 - 3), '😀', '', 'ğ'.repeat(2 ** 20), '}'];
      const medium = ['x'.repeat(1000), 'ş'.repeat(100)];
      const text = await select(bridge.longText(long));
      return {
        long: text === long.join('') ? text.length : 'changed',
        medium: (await select(bridge.longText(medium))) === medium.join(''),
        short: await select(bridge.longText(['\\u0000', 'kısa'])),
        lone: await select(bridge.longText(['a'.repeat(2000), '\\ud800'])),
      };`);
    expect(result).toEqual({
      long: 5 * 2 ** 20 + 2,
      medium: true,
      short: '\u0000kısa',
      lone: 'invalid arguments for plugin:sql|select: a text holds a lone surrogate',
    });
  });

  it('carries each of several long texts in a row exactly, parts it sent before and changed ones alike', async () => {
    const result = await host.run<string[]>(`
      const bridge = window.__PELVAR_BRIDGE__;
      const select = (pieces) => bridge.invoke('plugin:sql|select', { db: 'sqlite:pelvar.db', query: 'SELECT $1 AS t', values: [bridge.longText(pieces)] })
        .then(([row]) => row.t === pieces.join('') ? 'same' : 'changed: ' + row.t.length, (reason) => String(reason));
      // Numbered records over several parts, as a stored year of orders: a part sent again where
      // its text changed, or cut at other places, cannot go unseen.
      const orders = Array.from({ length: 450000 }, (_, i) => '{"no":' + i + ',"ad":"Öz Ğüneş"}').join(',');
      const changed = orders.slice(0, 6 * 2 ** 20) + 'X' + orders.slice(6 * 2 ** 20 + 1);
      const sends = [
        ['{"a":', orders, '}'],
        ['{"a":', orders, '}'],
        // The same length, one character changed inside the second part.
        ['{"a":', changed, '}'],
        // Pieces before the long one that grow: its parts are the same, the first part is not.
        ['{"b":"' + 'ş'.repeat(3000) + '","a":', orders, '}'],
        ['{"b":"' + 'ş'.repeat(3001) + '","a":', orders, ',"c":"😀"}'],
        // The long text as one piece with the short ones: cut at other places.
        ['{"a":' + orders + '}'],
      ];
      const results = [];
      for (const pieces of sends) results.push(await select(pieces));
      // Parts found again are deflated anew in the background once taken; sent again after that,
      // they carry the smaller bytes, which must give the same text, beside a part changed.
      results.push(await select(sends[5]));
      await new Promise((done) => setTimeout(done, 5000));
      results.push(await select(sends[5]));
      results.push(await select(['{"a":' + changed + '}']));
      return results;`);
    expect(result).toEqual(Array(9).fill('same'));
  });

  it('fails a long request whose parts the host will not hold, though its final request has gone ahead', async () => {
    const result = await host.run<{ over: string; after: string }>(`
      const bridge = window.__PELVAR_BRIDGE__;
      const select = (text) => bridge.invoke('plugin:sql|select', { db: 'sqlite:pelvar.db', query: 'SELECT length($1) AS n', values: [text] })
        .then(([row]) => 'answered ' + row.n, (reason) => String(reason));
      // Few enough characters for the page, but three bytes each: the host refuses the part that
      // takes the parts it holds past its limit, and the parts after it, while the final request,
      // posted with the last part, waits for them.
      const over = await select('₺'.repeat(100 * 2 ** 20));
      const after = await select('ş'.repeat(5 * 2 ** 20));
      return { over, after };`);
    expect(result).toEqual({
      over: 'invalid arguments for plugin:sql|select: the request is larger than 256 MiB',
      after: `answered ${5 * 2 ** 20}`,
    });
  });

  it('refuses hostile or unreadable arguments with a clear text and keeps answering', async () => {
    const db = 'sqlite:pelvar.db';
    const answers = await host.run<Record<string, unknown>>(
      `
      const [db] = arguments;
      const bridge = window.__PELVAR_BRIDGE__;
      const outcome = (promise) => promise.then((value) => ({ value }), (reason) => String(reason));
      const select = (values) => outcome(bridge.invoke('plugin:sql|select', { db, query: 'SELECT 1 AS n', values }));
      const sparse = [];
      sparse[500000000] = 1;
      // The message handler of an earlier transport took any posted value straight into the host.
      const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.pelvar;
      let direct = 'no handler';
      if (handler) direct = await handler.postMessage({ values: sparse }).then(() => 'posted', () => 'refused');
      let deep = 0;
      for (let i = 0; i < 100; i++) deep = [deep];
      const cycle = {};
      cycle.self = cycle;
      const wide = [];
      wide[1 << 22] = 1;
      return {
        direct,
        bigint: await outcome(bridge.invoke('plugin:sql|execute', { db, query: 'SELECT $1', values: [1n] })),
        surrogate: await select(['a\\uD800b']),
        deep: await select([deep]),
        cycle: await select([cycle]),
        wide: await select(wide),
        huge: await select(['x'.repeat(257 * 2 ** 20)]),
        after: await select([]),
      };`,
      db,
    );
    const refused = (cmd: string, why: string) => `invalid arguments for ${cmd}: ${why}`;
    expect(answers).toEqual({
      direct: 'no handler',
      bigint: refused('plugin:sql|execute', 'a BigInt cannot be carried; send it as a number or a text'),
      surrogate: refused('plugin:sql|select', 'a text holds a lone surrogate'),
      deep: refused('plugin:sql|select', 'nesting deeper than 64 levels or more than 1048576 values'),
      cycle: expect.stringMatching(/^invalid arguments for plugin:sql\|select: .*cyclic/),
      wide: refused('plugin:sql|select', 'the JSON line is too long'),
      huge: refused('plugin:sql|select', 'the request is larger than 256 MiB'),
      after: { value: [{ n: 1 }] },
    });
  });
});
