import { describe, expect, it } from 'vitest';
import { APP_VERSION, decodeBackup, encodeBackup } from './backup';
import { createDefaultState } from './defaultState';

const UNREADABLE = 'Yedek dosyası okunamadı. Dosya bozuk veya JSON biçiminde değil.';
const INVALID = 'Geçerli bir Pelvar yedeği seçin.';

function envelope(members: Record<string, unknown>): string {
  return JSON.stringify({ format: 'pelvar-backup', backupVersion: 1, appVersion: '0.0.9', createdAt: 'x', state: createDefaultState(), ...members });
}

describe('encodeBackup', () => {
  it('writes the envelope indented, members in order, and reads back to the same payload', () => {
    const state = createDefaultState();
    (state as unknown as Record<string, unknown>).futureMember = { kept: true };
    state.cards[0].note = 'ş "alıntı" \\ •';
    const text = encodeBackup(state, new Date('2026-07-12T06:30:00Z'));
    expect(text.split('\n').slice(0, 6)).toEqual([
      '{',
      '  "format": "pelvar-backup",',
      '  "backupVersion": 1,',
      `  "appVersion": "${APP_VERSION}",`,
      '  "createdAt": "2026-07-12T06:30:00.000Z",',
      '  "state": {',
    ]);
    expect(text).toContain('"importedOrders": [],');
    expect(text).not.toMatch(/\r|\n$|^\uFEFF/);
    expect(APP_VERSION).toBe('0.1.1');
    expect(decodeBackup(text)).toEqual(state);
  });
});

describe('decodeBackup', () => {
  it.each([
    ['the compact stored text', JSON.stringify(createDefaultState())],
    ['a file with a byte order mark', `\uFEFF${encodeBackup(createDefaultState())}`],
    ['an envelope of another app version', envelope({ appVersion: '9.9.9' })],
  ])('restores %s', (_, text) => {
    expect(decodeBackup(text)).toEqual(createDefaultState());
  });

  it('restores a member of a later version nested fifty levels deep', () => {
    const nested = JSON.parse(`${'['.repeat(50)}${']'.repeat(50)}`);
    expect(decodeBackup(envelope({ state: { ...createDefaultState(), later: nested } }))).toMatchObject({ later: nested });
  });

  it.each([
    ['an empty file', '', UNREADABLE],
    ['a text cut off in the middle', encodeBackup(createDefaultState()).slice(0, 500), UNREADABLE],
    ['backupVersion 2', envelope({ backupVersion: 2 }), INVALID],
    ['backupVersion as text', envelope({ backupVersion: '1' }), INVALID],
    ['another format', envelope({ format: 'pelvar' }), INVALID],
    ['a null format', envelope({ format: null }), INVALID],
    ['a state of schema version 6', envelope({ state: { ...createDefaultState(), schemaVersion: 6 } }), INVALID],
    ['an envelope without state', envelope({ state: undefined }), INVALID],
    ['a JSON list', '[1,2]', INVALID],
    ['a single JSON string', '"pelvar"', INVALID],
    // It would pass here, then fail every save with the engine's own "Maximum call stack size exceeded".
    ['a payload nested ten thousand levels deep', envelope({ state: { ...createDefaultState(), later: 0 } }).replace('"later":0', `"later":${'['.repeat(10000)}${']'.repeat(10000)}`), INVALID],
  ])('refuses %s', (_, text, message) => {
    expect(() => decodeBackup(text)).toThrowError(new Error(message));
  });
});
