// Reading JSON that comes from outside: a stored payload or a backup file.
//
// JSON.parse itself makes a "__proto__" member an ordinary own member, but any
// later copy by assignment (Object.assign, obj[key] = value) would turn it
// into the object's prototype. No payload member is called "__proto__", so
// such members are dropped while parsing and can never reach a prototype.

const FORBIDDEN_KEY = '__proto__';

/** JSON.parse without "__proto__" members; throws a SyntaxError like it. */
export function parseJson(text: string): unknown {
  return JSON.parse(text, (key, value: unknown) => (key === FORBIDDEN_KEY ? undefined : value));
}
