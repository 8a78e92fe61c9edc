import { afterEach, describe, expect, it, vi } from 'vitest';
import { NO_BRIDGE_TEXT, invoke, longText } from './invoke';
import { openUrl } from './opener';

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('invoke', () => {
  it('passes arguments through and hands on the host answer and its plain-text refusal', async () => {
    const calls: unknown[][] = [];
    vi.stubGlobal('window', {
      __PELVAR_BRIDGE__: {
        invoke: async (...args: unknown[]) => {
          calls.push(args);
          if (args[0] === 'plugin:sql|execute') throw 'Command plugin:sql|execute not allowed by ACL';
          return 'sqlite:pelvar.db';
        },
      },
    });
    await expect(invoke('plugin:sql|load', { db: 'sqlite:pelvar.db' })).resolves.toBe('sqlite:pelvar.db');
    await expect(invoke('plugin:sql|execute', {})).rejects.toBe('Command plugin:sql|execute not allowed by ACL');
    await openUrl('https://pelvar.example/indir');
    expect(calls).toEqual([
      ['plugin:sql|load', { db: 'sqlite:pelvar.db' }, undefined],
      ['plugin:sql|execute', {}, undefined],
      ['plugin:opener|open_url', { url: 'https://pelvar.example/indir' }, undefined],
    ]);
  });

  it('gives a text in pieces to a bridge that carries pieces, and joins them for one that does not', () => {
    const pieced = Object.freeze({});
    const given: unknown[] = [];
    vi.stubGlobal('window', { __PELVAR_BRIDGE__: { invoke: async () => null, longText: (p: unknown) => (given.push(p), pieced) } });
    expect(longText(['{"a":', '"ş"', '}'])).toBe(pieced);
    expect(given).toEqual([['{"a":', '"ş"', '}']]);
    vi.stubGlobal('window', { __PELVAR_BRIDGE__: { invoke: async () => null } });
    expect(longText(['{"a":', '"ş"', '}'])).toBe('{"a":"ş"}');
  });

  it('rejects with a plain text when the page is not inside the host', async () => {
    await expect(invoke('plugin:opener|open_url', { url: 'https://x' })).rejects.toBe(NO_BRIDGE_TEXT);
  });
});
