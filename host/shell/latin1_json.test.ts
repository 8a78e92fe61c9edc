// A large answer's JSON texts one byte a character, run here as the page's workers and the page
// run it: a text's UTF-8 cut into shares wherever a character begins, each share written by
// latin1JsonShare and decoded, then joined by latin1JsonJoined, must parse to exactly what the
// text itself parses to, or fail where it fails; and a text that parses comes out with no
// character beyond U+00FF.
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';

import { parseJson } from '../../ui/state/safeJson';

type Written = { bytes: Uint8Array; leading: number };
const source = readFileSync(new URL('./latin1_json.js', import.meta.url), 'utf8');
const { latin1JsonShare, latin1JsonJoined } = new Function(`${source}\nreturn { latin1JsonShare, latin1JsonJoined };`)() as {
  latin1JsonShare: (bytes: Uint8Array) => Written;
  latin1JsonJoined: (texts: string[], leadings: number[]) => string;
};

const encoder = new TextEncoder();
const decoder = new TextDecoder();

/**
 * The text's UTF-8 cut at the given places, each share written and decoded, then joined. The
 * bytes lie at an odd place in a larger buffer, as a share of an inflated piece does.
 */
function throughShares(text: string, cuts: number[]): string {
  const encoded = encoder.encode(text);
  const bytes = new Uint8Array(encoded.length + 8).subarray(3, 3 + encoded.length);
  bytes.set(encoded);
  const bounds = [0, ...cuts, bytes.length];
  const written = bounds.slice(1).map((end, i) => latin1JsonShare(bytes.subarray(bounds[i], end)));
  return latin1JsonJoined(
    written.map((share) => decoder.decode(share.bytes)),
    written.map((share) => share.leading),
  );
}

/** Every place in the text's UTF-8 where a character begins. */
function characterStarts(text: string): number[] {
  const bytes = encoder.encode(text);
  const starts: number[] = [];
  for (let at = 1; at < bytes.length; at++) if ((bytes[at] & 0xc0) !== 0x80) starts.push(at);
  return starts;
}

function parsed(text: string): { value: unknown } | { error: true } {
  try {
    return { value: JSON.parse(text) };
  } catch {
    return { error: true };
  }
}

const beyondLatin1 = /[^\u0000-\u00ff]/;

const valid: [string, string][] = [
  ['Turkish letters in names and keys', '{"cari":"Şişli Ağaç İşleri","ılık":["ğüşiöç","ĞÜŞİÖÇ"],"not":"• ₺ 1.250,00"}'],
  ['characters beyond U+FFFF', '["😀","a😀b","𝄞🇹🇷"]'],
  ['the replacement character', '{"bozuk":"\ufffd\ufffd","x":"a\ufffd"}'],
  ['escapes already there', '{"a":"\\u015f\\u0130\\ud83d\\ude00","b":"\\"ş\\"","c":"\\/\\b\\f\\n\\r\\t"}'],
  ['control characters as escapes', '["\\u0000ş\\u001f","\\u007f\\u0080ı"]'],
  ['backslashes before a letter beyond Latin-1', '["\\\\ş","\\\\\\\\ğ","x\\\\\\\\\\\\İ"]'],
  ['Latin-1 letters only', '{"ç":"éöü ÿ","n":-1.5e3,"t":true,"z":null}'],
  ['the name "__proto__" near letters beyond Latin-1', '{"ş":{"__proto__":{"x":1}},"\\u005f_pro\\u0074o__":"ı"}'],
];

const invalid: [string, string][] = [
  ['a letter beyond Latin-1 escaped by one backslash', '["\\ş"]'],
  ['one backslash before a character beyond U+FFFF', '["a\\😀"]'],
  ['three backslashes before a letter', '["\\\\\\ğ"]'],
  ['a letter beyond Latin-1 outside a string', '{"a":ş}'],
  ['an unclosed string', '{"a":"ş'],
];

describe('a JSON text one byte a character', () => {
  it.each(valid)('parses to the same value, cut anywhere: %s', (_, text) => {
    const expected = JSON.parse(text);
    for (const cuts of [[], ...characterStarts(text).map((at) => [at]), characterStarts(text)]) {
      const written = throughShares(text, cuts);
      expect(JSON.parse(written)).toEqual(expected);
      expect(parseJson(written)).toEqual(parseJson(text));
      expect(beyondLatin1.test(written)).toBe(false);
    }
  });

  it.each(invalid)('still fails to parse, cut anywhere: %s', (_, text) => {
    expect(parsed(text)).toEqual({ error: true });
    for (const cuts of [[], ...characterStarts(text).map((at) => [at]), characterStarts(text)]) {
      expect(parsed(throughShares(text, cuts))).toEqual({ error: true });
    }
  });

  it('keeps bytes that are not UTF-8 as they decode, and gives back a share with nothing to write as it is', () => {
    const letter = encoder.encode('ş');
    // A cut-off character, a lone first byte, a byte never in UTF-8, a surrogate, an overlong
    // form and a code point past U+10FFFF: each decodes to replacement characters, not a letter.
    const odd = [0xe2, 0x82, ...letter, 0xc4, 0x22, 0xff, 0xed, 0xa0, 0xbd, 0xe0, 0x80, 0xaf, 0xf4, 0x90, 0x80, 0x80];
    const broken = Uint8Array.from([0x5b, 0x22, ...odd, ...letter, 0x22, 0x5d]);
    expect(decoder.decode(latin1JsonShare(broken).bytes)).toBe(decoder.decode(broken).replaceAll('ş', '\\u015f'));
    const plain = encoder.encode('{"ç":"é\\u015f"}');
    expect(latin1JsonShare(plain)).toEqual({ bytes: plain, leading: -1 });
  });

  it('writes a year of records with a few Turkish letters in one byte a character, the same value', () => {
    const records = Array.from({ length: 20_000 }, (_, i) => ({ no: i, cari: i % 500 === 0 ? 'Şişli • İş' : `Firma ${i}`, tutar: i * 3.5 }));
    const text = JSON.stringify({ orders: records });
    const starts = characterStarts(text);
    const written = throughShares(text, [1, 2, 3].map((quarter) => starts[(quarter * starts.length) >> 2]));
    expect(beyondLatin1.test(written)).toBe(false);
    expect(JSON.parse(written)).toEqual(JSON.parse(text));
  });
});
