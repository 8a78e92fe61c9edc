import { describe, expect, it } from 'vitest';
import { parseJson } from './safeJson';

type Loose = Record<string, unknown>;

describe('parseJson', () => {
  it.each([
    ['plainly', '"__proto__"'],
    ['with an escaped underscore', '"\\u005f_proto__"'],
    ['with upper-case escapes', '"\\u005F\\u005Fproto__"'],
    ['with an escaped letter inside', '"__pr\\u006fto__"'],
    ['wholly escaped', '"\\u005f\\u005f\\u0070\\u0072\\u006f\\u0074\\u006f\\u005f\\u005f"'],
  ])('drops a "__proto__" member spelt %s, at the top and inside a record', (_, name) => {
    const text = `{"a":1,${name}:{"polluted":true},"cards":[{"id":"c",${name}:{"polluted":true}}]}`;
    const value = parseJson(text) as Loose;
    const card = (value.cards as Loose[])[0];
    expect(value).toEqual({ a: 1, cards: [{ id: 'c' }] });
    for (const object of [value, card]) {
      expect(Object.hasOwn(object, '__proto__')).toBe(false);
      expect(Object.getPrototypeOf(Object.assign({}, object))).toBe(Object.prototype);
    }
  });

  it('reads every other text as JSON.parse does, escapes and the name as a value included', () => {
    const text = '{"note":"\\u0070ara \\"__proto__\\" değil","n":-0.5,"list":[true,null,"\\u00e7"]}';
    expect(parseJson(text)).toEqual(JSON.parse(text));
    expect(() => parseJson('{"a":')).toThrow(SyntaxError);
  });
});
