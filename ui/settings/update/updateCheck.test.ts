import { afterEach, describe, expect, it, vi } from 'vitest';
import { fetchUpdateInfo, parseUpdateManifest } from './updateCheck';
import { formatSemver, isNewerVersion, parseSemver } from './version';

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('version texts', () => {
  it.each([
    ['0.1.1', [0n, 1n, 1n]],
    ['v0.1.2', [0n, 1n, 2n]],
    ['v01.2.03', [1n, 2n, 3n]],
    [' \n0.2.0\t\r\n', [0n, 2n, 0n]],
    ['123456789012345678901.0.0', [123456789012345678901n, 0n, 0n]],
  ])('reads %j', (text, numbers) => {
    expect(parseSemver(text)).toEqual(numbers);
  });

  it.each(['V0.2.0', '0.2', '0.2.0.1', '1.0.0-beta', '1.0.0+build', '+1.0.0', '-1.0.0', '1. 0.0', 'vv1.0.0', '1..0', '', '٣.0.0'])(
    'refuses %j',
    (text) => {
      expect(parseSemver(text)).toBeUndefined();
    },
  );

  it.each([2, null, undefined, ['1.0.0'], { version: '1.0.0' }])('refuses the non-text %j', (value) => {
    expect(parseSemver(value)).toBeUndefined();
  });

  it('writes the numbers back without a v or leading zeros', () => {
    expect(formatSemver(parseSemver('v007.010.000')!)).toBe('7.10.0');
  });

  it.each([
    ['0.10.0', '0.9.9', true],
    ['1.0.0', '0.99.99', true],
    ['0.1.2', '0.1.1', true],
    ['0.1.1', '0.1.1', false],
    ['0.1.0', '0.1.1', false],
    ['0.2.0', '1.0.0', false],
    ['1.0.1', '1.1.0', false],
  ])('%s is newer than %s: %s', (candidate, current, newer) => {
    expect(isNewerVersion(parseSemver(current)!, parseSemver(candidate)!)).toBe(newer);
  });
});

const DOWNLOAD = 'https://pelvar.app/indir/Pelvar_0.1.2_x64-setup.exe';

describe('the update manifest', () => {
  it.each<[string, unknown, unknown]>([
    ['a newer version with v', { version: 'v0.1.2', downloadUrl: DOWNLOAD }, { version: '0.1.2', downloadUrl: DOWNLOAD }],
    ['an equal version', { version: '0.1.1', downloadUrl: DOWNLOAD }, undefined],
    ['an older version', { version: '0.1.0', downloadUrl: DOWNLOAD }, undefined],
    ['notes kept', { version: '0.2.0', downloadUrl: DOWNLOAD, notes: '<b>Hız</b>' }, { version: '0.2.0', downloadUrl: DOWNLOAD, notes: '<b>Hız</b>' }],
    ['empty notes kept', { version: '0.2.0', downloadUrl: DOWNLOAD, notes: '' }, { version: '0.2.0', downloadUrl: DOWNLOAD, notes: '' }],
    ['notes as a number dropped', { version: '0.2.0', downloadUrl: DOWNLOAD, notes: 7 }, { version: '0.2.0', downloadUrl: DOWNLOAD }],
    [
      'unused keys of any value',
      { version: '0.2.0', downloadUrl: DOWNLOAD, publishedAt: 3, sizeBytes: -1, sha256: 'yok', extra: {} },
      { version: '0.2.0', downloadUrl: DOWNLOAD },
    ],
    [
      'the address serialised',
      { version: '0.2.0', downloadUrl: 'HTTPS://Pelvar.APP/indir/a b' },
      { version: '0.2.0', downloadUrl: 'https://pelvar.app/indir/a%20b' },
    ],
  ])('%s', (_, manifest, info) => {
    expect(parseUpdateManifest('0.1.1', manifest)).toEqual(info);
  });

  it.each<[string, string, unknown, string]>([
    ['a running version that is not a version', 'dev', { version: '0.2.0', downloadUrl: DOWNLOAD }, 'Mevcut uygulama sürümü geçersiz.'],
    ['a manifest that is text', '0.1.1', '0.2.0', 'Sürüm bilgisi geçersiz.'],
    ['a manifest that is null', '0.1.1', null, 'Sürüm bilgisi geçersiz.'],
    ['a manifest that is an array', '0.1.1', ['0.2.0'], 'Sürüm bilgisi geçersiz.'],
    ['no version', '0.1.1', { downloadUrl: DOWNLOAD }, 'Sürüm bilgisi geçersiz.'],
    ['a version as a number', '0.1.1', { version: 1.2, downloadUrl: DOWNLOAD }, 'Sürüm bilgisi geçersiz.'],
    ['an upper-case V', '0.1.1', { version: 'V0.2.0', downloadUrl: DOWNLOAD }, 'Sürüm bilgisi geçersiz.'],
    ['a pre-release', '0.1.1', { version: '1.0.0-beta', downloadUrl: DOWNLOAD }, 'Sürüm bilgisi geçersiz.'],
    ['plain http', '0.1.1', { version: '0.2.0', downloadUrl: 'http://pelvar.app/indir' }, 'İndirme adresi geçersiz.'],
    ['a relative address', '0.1.1', { version: '0.2.0', downloadUrl: '/indir' }, 'İndirme adresi geçersiz.'],
    ['no address', '0.1.1', { version: '0.2.0' }, 'İndirme adresi geçersiz.'],
    ['a script address', '0.1.1', { version: '0.2.0', downloadUrl: 'javascript:alert(1)' }, 'İndirme adresi geçersiz.'],
    ['a bad address with an older version', '0.1.1', { version: '0.0.9', downloadUrl: 'ftp://pelvar.app' }, 'İndirme adresi geçersiz.'],
  ])('refuses %s', (_, current, manifest, message) => {
    expect(() => parseUpdateManifest(current, manifest)).toThrow(new Error(message));
  });
});

describe('fetching the manifest', () => {
  function stubFetch(status: number, body: string) {
    const calls: [string, RequestInit | undefined][] = [];
    vi.stubGlobal('fetch', async (url: string, init?: RequestInit) => {
      calls.push([url, init]);
      return new Response(body, { status });
    });
    return calls;
  }

  it('asks once with GET, no cache and an Accept header, and reads the answer', async () => {
    const calls = stubFetch(200, JSON.stringify({ version: '0.1.2', downloadUrl: DOWNLOAD, notes: 'Yenilikler' }));
    await expect(fetchUpdateInfo('0.1.1', 'https://pelvar.app/guncelleme/latest.json')).resolves.toEqual({
      version: '0.1.2',
      downloadUrl: DOWNLOAD,
      notes: 'Yenilikler',
    });
    expect(calls).toEqual([
      ['https://pelvar.app/guncelleme/latest.json', { method: 'GET', cache: 'no-store', headers: { Accept: 'application/json' } }],
    ]);
  });

  it.each([
    [404, '{"version":"9.0.0","downloadUrl":"https://pelvar.app"}', 'Güncelleme bilgisi alınamadı.'],
    [500, '', 'Güncelleme bilgisi alınamadı.'],
    [200, '{"version":"0.2.0","downloadUrl":"http://pelvar.app"}', 'İndirme adresi geçersiz.'],
  ])('fails on status %i with %j', async (status, body, message) => {
    stubFetch(status, body);
    await expect(fetchUpdateInfo('0.1.1', 'https://pelvar.app/latest.json')).rejects.toThrow(new Error(message));
  });

  it('fails with the parse error on a body that is not JSON, and with the network error', async () => {
    stubFetch(200, '<html>');
    await expect(fetchUpdateInfo('0.1.1', 'https://pelvar.app/latest.json')).rejects.toBeInstanceOf(SyntaxError);
    vi.stubGlobal('fetch', async () => {
      throw new TypeError('Load failed');
    });
    await expect(fetchUpdateInfo('0.1.1', 'https://pelvar.app/latest.json')).rejects.toThrow('Load failed');
  });

  it('stops reading an answer that keeps growing, without holding it whole', async () => {
    // A manifest is well under a kilobyte; a server that streams without end must not fill the page's memory.
    const chunk = new TextEncoder().encode(' '.repeat(1024));
    let pulled = 0;
    const endless = new ReadableStream<Uint8Array>({
      pull(controller) {
        pulled += chunk.length;
        controller.enqueue(chunk);
      },
    });
    vi.stubGlobal('fetch', async () => new Response(endless, { status: 200 }));
    await expect(fetchUpdateInfo('0.1.1', 'https://pelvar.app/latest.json')).rejects.toThrow(
      new Error('Güncelleme bilgisi alınamadı.'),
    );
    expect(pulled).toBeLessThan(1024 * 1024);
  });
});
