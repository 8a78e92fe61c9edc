// Which cell styles show a number as a date or time. The number itself is a
// serial day either way; only its format tells a date from an amount.

// The built-in formats that are dates or times: the common ones and the East
// Asian date formats that exporters in those locales write.
const BUILT_IN_DATE_FORMATS = new Set([
  14, 15, 16, 17, 18, 19, 20, 21, 22, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 45, 46, 47, 50, 51, 52, 53, 54, 55, 56, 57, 58,
]);

// Parts of a format code that show no number: quoted literals, escaped
// characters, and bracketed colour, condition or locale tags ([Red], [$-41F]).
// Elapsed-time brackets ([h], [mm], [ss]) are time parts and stay.
const LITERALS = /"[^"]*"|\\.|\[(?![hms]+\])[^\]]*\]/gi;
const AM_PM = /AM\/PM|A\/P/gi;
const DATE_TIME_LETTERS = /[dmyhs]/i;
// Anything that makes a format show a number: digit places, percent, text, scientific notation, fill.
const NOT_A_DATE = /[0#?@%*_]|[a-z]/i;

/**
 * True for a custom format made only of day, month, year, hour, minute,
 * second and AM/PM parts (with separators between them), judged on its first
 * section.
 */
export function isDateFormatCode(code: string): boolean {
  const section = code.replace(LITERALS, '').split(';')[0].replace(AM_PM, '').replace(/\[|\]/g, '');
  if (!DATE_TIME_LETTERS.test(section)) return false;
  return !NOT_A_DATE.test(section.replace(/[dmyhs]/gi, ''));
}

/** Whether a number format, built in or custom (by id and its format code), is a date or time. */
export function isDateFormat(numFmtId: number, customCode: string | undefined): boolean {
  return customCode === undefined ? BUILT_IN_DATE_FORMATS.has(numFmtId) : isDateFormatCode(customCode);
}
