// Small figures the record pages share: a rate as typed and the initials of a
// name. An unusable rate or name gives a dash or nothing, never "NaN" or a
// failure that takes the page down.

import { NO_FIGURE } from '../shell/figureText';

/** A rate as plain text with a decimal point, as typed on the settings page: 4145 gives "41.45". */
export function plainRate(minorRate: number): string {
  return Number.isFinite(minorRate) ? (minorRate / 100).toFixed(2) : NO_FIGURE;
}

// What a reader sees as one character: a letter with its combining marks
// (an İ typed as I and a dot above), a flag, an emoji joined from several.
const graphemes = typeof Intl.Segmenter === 'function' ? new Intl.Segmenter('tr', { granularity: 'grapheme' }) : undefined;

/** The first whole character of a name, never half of one; nothing for a name that is not a text. */
export function firstCharacter(text: unknown): string {
  if (typeof text !== 'string' || text === '') return '';
  // Nothing below U+0300 (the combining marks begin there) joins the character
  // before it, so a name that starts with two such letters, as nearly every
  // Turkish name does, needs no segmenting: a page of ten thousand avatars stays cheap.
  const first = text.charCodeAt(0);
  const second = text.charCodeAt(1);
  if (first >= 0x20 && first < 0x300 && !(second >= 0x300)) return text[0];
  if (graphemes) for (const { segment } of graphemes.segment(text)) return segment;
  for (const codePoint of text) return codePoint;
  return '';
}

/** The first characters of the blank-separated words of a name, at most two. */
export function initialsOf(name: unknown): string {
  if (typeof name !== 'string') return '';
  return name.split(' ').map(firstCharacter).filter(Boolean).slice(0, 2).join('');
}
