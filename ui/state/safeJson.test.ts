import { describe, expect, it } from 'vitest';
import { parseJson } from './safeJson';

type Loose = Record<string, unknown>;

const spellings: [string, string][] = [
  ['plainly', '"__proto__"'],
  ['with an escaped underscore', '"\\u005f_proto__"'],
  ['with upper-case escapes', '"\\u005F\\u005Fproto__"'],
  ['with an escaped letter inside', '"__pr\\u006fto__"'],
  ['wholly escaped', '"\\u005f\\u005f\\u0070\\u0072\\u006f\\u0074\\u006f\\u005f\\u005f"'],
];

/** The text with every character beyond U+00FF as its JSON escape, as a large stored payload is read for its parse. */
const escapedBeyondLatin1 = (text: string) =>
  text.replace(/[^\u0000-\u00ff]/g, (unit) => `\\u${unit.charCodeAt(0).toString(16).padStart(4, '0')}`);

describe('parseJson', () => {
  it.each(spellings)('drops a "__proto__" member spelt %s, at the top and inside a record', (_, name) => {
    const text = `{"a":1,${name}:{"polluted":true},"cards":[{"id":"c",${name}:{"polluted":true}}]}`;
    const value = parseJson(text) as Loose;
    const card = (value.cards as Loose[])[0];
    expect(value).toEqual({ a: 1, cards: [{ id: 'c' }] });
    for (const object of [value, card]) {
      expect(Object.hasOwn(object, '__proto__')).toBe(false);
      expect(Object.getPrototypeOf(Object.assign({}, object))).toBe(Object.prototype);
    }
  });

  it.each(spellings)('drops it spelt %s from a text whose letters beyond Latin-1 are escapes', (_, name) => {
    const text = escapedBeyondLatin1(`{"ş":"İ•😀",${name}:{"polluted":true},"ı":[{${name}:1,"ğ":"ü"}]}`);
    const value = parseJson(text) as Loose;
    expect(value).toEqual({ ş: 'İ•😀', ı: [{ ğ: 'ü' }] });
    for (const object of [value, (value.ı as Loose[])[0]]) expect(Object.hasOwn(object, '__proto__')).toBe(false);
  });

  it('reads every other text as JSON.parse does, escapes and the name as a value included', () => {
    const text = '{"note":"\\u0070ara \\"__proto__\\" değil","n":-0.5,"list":[true,null,"\\u00e7"]}';
    expect(parseJson(text)).toEqual(JSON.parse(text));
    expect(() => parseJson('{"a":')).toThrow(SyntaxError);
  });
});
