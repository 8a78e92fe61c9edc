// Reading JSON that comes from outside: a stored payload or a backup file.
//
// JSON.parse itself makes a "__proto__" member an ordinary own member, but any
// later copy by assignment (Object.assign, obj[key] = value) would turn it
// into the object's prototype. No payload member is called "__proto__", so
// such members are dropped while parsing and can never reach a prototype.
//
// Dropping them takes a reviver, which calls back for every value and makes a
// parse about three times slower: too slow for a payload of tens of
// megabytes read at every start. A text can only hold such a member if it
// spells the name, plainly or with one of its letters as a \u escape; the
// reviver runs for those texts only, and every other text is parsed plainly.
// (A stored payload may come with its letters beyond Latin-1 as \u escapes for
// its parse: none of those is a letter of the name.)

const FORBIDDEN_KEY = '__proto__';
// A \u escape of "_", "p", "r", "o" or "t", in either case of hexadecimal digit.
const ESCAPED_NAME_LETTER = /\\u00(?:5[fF]|6[fF]|7[024])/;

function mayHoldForbiddenKey(text: string): boolean {
  return text.includes(FORBIDDEN_KEY) || (text.includes('\\u') && ESCAPED_NAME_LETTER.test(text));
}

/** JSON.parse without "__proto__" members; throws a SyntaxError like it. */
export function parseJson(text: string): unknown {
  if (!mayHoldForbiddenKey(text)) return JSON.parse(text);
  return JSON.parse(text, (key, value: unknown) => (key === FORBIDDEN_KEY ? undefined : value));
}
