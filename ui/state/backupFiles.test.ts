// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { fileNameOfPath, openBackupFile, readPickedFile, saveBackupFile, UNREADABLE_PICKED_FILE_MESSAGE } from './backupFiles';

type Call = { cmd: string; payload?: unknown; options?: { headers?: Record<string, string> } };

/** The host's dialog and text-file services; `answers` maps a command to its answer or refusal. */
function fakeHost(answers: Record<string, unknown>) {
  const calls: Call[] = [];
  const invoke = async (cmd: string, payload?: unknown, options?: Call['options']) => {
    calls.push({ cmd, payload, options });
    const answer = answers[cmd];
    if (answer instanceof Refusal) throw answer.text;
    return answer;
  };
  vi.stubGlobal('__PELVAR_BRIDGE__', { invoke });
  return calls;
}

class Refusal {
  constructor(readonly text: string) {}
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const bytes = (...values: number[]) => new Uint8Array(values);

describe('backup files inside the host', () => {
  it('saves through the save dialog and the text-file service', async () => {
    const calls = fakeHost({ 'plugin:dialog|save': 'C:\\Belgeler\\ş yedek.json', 'plugin:fs|write_text_file': null });
    expect(await saveBackupFile('{"a":"ş"}', 'pelvar-yedek-2026-07-12.json')).toBe(true);
    expect(calls[0]).toEqual({
      cmd: 'plugin:dialog|save',
      payload: { options: { title: 'Pelvar yedeğini kaydet', defaultPath: 'pelvar-yedek-2026-07-12.json', filters: [{ name: 'Pelvar yedeği', extensions: ['json'] }] } },
      options: undefined,
    });
    expect(calls[1].cmd).toBe('plugin:fs|write_text_file');
    expect(new TextDecoder().decode(calls[1].payload as Uint8Array)).toBe('{"a":"ş"}');
    expect(calls[1].options).toEqual({ headers: { path: 'C%3A%5CBelgeler%5C%C5%9F%20yedek.json', options: '{}' } });
  });

  it.each([null, ''])('writes nothing when the save dialog answers %j', async (answer) => {
    const calls = fakeHost({ 'plugin:dialog|save': answer });
    expect(await saveBackupFile('x', 'y.json')).toBe(false);
    expect(calls.map((c) => c.cmd)).toEqual(['plugin:dialog|save']);
  });

  it('opens through the open dialog and decodes the bytes like UTF-8 text', async () => {
    const content = bytes(0xef, 0xbb, 0xbf, 0x7b, 0xc5, 0x9f, 0xff, 0x7d);
    const calls = fakeHost({ 'plugin:dialog|open': 'D:\\yedekler\\2026\\eski.json', 'plugin:fs|read_text_file': content });
    expect(await openBackupFile()).toEqual({ name: 'eski.json', content: '{ş\uFFFD}' });
    expect(calls[0].payload).toEqual({
      options: { title: 'Pelvar yedeğini seç', multiple: false, directory: false, filters: [{ name: 'Pelvar yedeği', extensions: ['json'] }] },
    });
    expect(calls[1].payload).toEqual({ path: 'D:\\yedekler\\2026\\eski.json' });
  });

  it.each([null, '', ['a.json', 'b.json']])('gives nothing when the open dialog answers %j', async (answer) => {
    const calls = fakeHost({ 'plugin:dialog|open': answer });
    expect(await openBackupFile()).toBeUndefined();
    expect(calls).toHaveLength(1);
  });

  it('rejects with the host text when a request is refused', async () => {
    fakeHost({ 'plugin:dialog|save': '/tmp/a.json', 'plugin:fs|write_text_file': new Refusal('Command plugin:fs|write_text_file not allowed by ACL') });
    await expect(saveBackupFile('x', 'a.json')).rejects.toBe('Command plugin:fs|write_text_file not allowed by ACL');
  });
});

describe('backup files in a browser', () => {
  it('offers a download of a JSON file and releases its address', async () => {
    const blobs: Blob[] = [];
    const createObjectURL = vi.fn((blob: Blob) => (blobs.push(blob), 'blob:pelvar/1'));
    const revokeObjectURL = vi.fn();
    vi.stubGlobal('URL', Object.assign(class extends URL {}, { createObjectURL, revokeObjectURL }));
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      expect([this.href, this.download, this.isConnected]).toEqual(['blob:pelvar/1', 'yedek.json', false]);
    });
    expect(await saveBackupFile('{"x":1}', 'yedek.json')).toBe(true);
    expect(click).toHaveBeenCalledOnce();
    expect(revokeObjectURL).toHaveBeenCalledWith('blob:pelvar/1');
    expect(blobs[0].type).toBe('application/json');
    expect(await blobs[0].text()).toBe('{"x":1}');
    expect(await openBackupFile()).toBeUndefined();
  });

  it('reads a chosen file as UTF-8 without its byte order mark', async () => {
    const file = new File([bytes(0xef, 0xbb, 0xbf, 0x22, 0xc3, 0xbc, 0x22)], 'yedek.json');
    expect(await readPickedFile(file)).toEqual({ name: 'yedek.json', content: '"ü"' });
  });

  it('refuses a chosen file that can no longer be read with a Turkish message, not the browser\'s English words', async () => {
    const file = new File(['{}'], 'yedek.json');
    file.arrayBuffer = () => Promise.reject(new DOMException('The requested file could not be read.', 'NotReadableError'));
    await expect(readPickedFile(file)).rejects.toThrowError(new Error(UNREADABLE_PICKED_FILE_MESSAGE));
  });
});

describe('fileNameOfPath', () => {
  it.each([
    ['D:\\yedekler\\2026\\eski.json', 'eski.json'],
    ['/home/ayse/yedekler/eski.json', 'eski.json'],
    ['C:/karışık\\yol/son.json', 'son.json'],
    ['eski.json', 'eski.json'],
  ])('%s → %s', (path, name) => {
    expect(fileNameOfPath(path)).toBe(name);
  });
});
