// The page's deflater of a request's parts, run here as the page's workers run it: whatever it is
// given must inflate, through zlib with its Adler-32 check, to exactly the same bytes, and a
// payload's JSON must come out several times smaller. One loaded copy deflates every case in
// turn, as a worker does part after part.
import { randomBytes } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';

type Deflated = { buffer: ArrayBuffer; size: number };
const source = readFileSync(new URL('./part_deflater.js', import.meta.url), 'utf8');
const zlibDeflate = new Function(`${source}\nreturn zlibDeflate;`)() as (input: Uint8Array) => Deflated;

const deflated = (input: Uint8Array) => {
  const { buffer, size } = zlibDeflate(input);
  return new Uint8Array(buffer, 0, size);
};

const records = (count: number) =>
  Array.from({ length: count }, (_, i) => `{"no":${i},"cari":"Öz Ğüneş Ltd. Şti. ${i % 97}","tutar":${(i * 7919) % 100000},"not":"₺ 😀"}`).join(',');

describe('the deflater of request parts', () => {
  const seen = randomBytes(40_000);
  const cases: [string, Uint8Array][] = [
    ['nothing', new Uint8Array(0)],
    ['one byte', Uint8Array.of(200)],
    ['four bytes repeated', new TextEncoder().encode('abcd'.repeat(50))],
    ['one byte over and over (the longest matches)', new Uint8Array(100_000).fill(7)],
    ['every byte value', Uint8Array.from({ length: 512 }, (_, i) => i % 256)],
    ['random bytes (literals only)', randomBytes(300_000)],
    // The same 300 bytes again exactly at the window's edge, and once just past it.
    ['a repeat at the farthest distance', Buffer.concat([seen.subarray(0, 300), randomBytes(32_768 - 300), seen.subarray(0, 300)])],
    ['a repeat just out of reach', Buffer.concat([seen.subarray(0, 300), randomBytes(32_769 - 300), seen.subarray(0, 300)])],
    ['records in several scripts', new TextEncoder().encode(records(20_000))],
  ];

  it.each(cases)('inflates back to exactly the bytes given: %s', (_, input) => {
    expect(Buffer.compare(inflateSync(deflated(input)), Buffer.from(input))).toBe(0);
  });

  it('makes a payload of records several times smaller', () => {
    const input = new TextEncoder().encode(records(40_000));
    expect(input.length / deflated(input).length).toBeGreaterThan(4);
  });
});
