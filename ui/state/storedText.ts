// The stored text of a payload: its compact JSON, character for character
// what JSON.stringify writes. Every save writes the whole payload, but a
// change touches one or two of its lists; writing a year of imported orders
// anew for each quick completion would take a second and more. So the text of
// each member of the payload is kept with the member, and a save writes anew
// only the members that the change replaced.
//
// Only members frozen with all they hold (frozen.ts) have their text kept:
// those cannot change, so their text stays theirs. Anything else is written
// anew every time.

import { isFrozenDeep } from './frozen';
import type { AppState } from './types';

const memberTexts = new WeakMap<object, string>();

/** Records written between two pauses while texts are prepared ahead. */
const RECORDS_PER_SLICE = 4000;

/**
 * The longest list whose records keep their own texts too. A change replaces
 * a list of receivables, statements or debts with one new record in it; the
 * list's text is then its records' texts instead of written anew.
 * Longer lists (a year of imported orders) keep only their own text: their
 * records' texts as well would double what the page holds for them.
 */
const RECORDS_WITH_TEXTS = 4000;

/** A record's text inside its list, kept with the record as a member's is: "null" where JSON.stringify writes none. */
const recordText = (record: unknown): string => memberText(record) ?? 'null';

function memberText(value: unknown): string | undefined {
  if (typeof value !== 'object' || value === null) return JSON.stringify(value);
  const kept = memberTexts.get(value);
  if (kept !== undefined) return kept;
  const text = JSON.stringify(value);
  if (text !== undefined && isFrozenDeep(value)) memberTexts.set(value, text);
  return text;
}

/** A list whose records keep their own texts: short, and frozen with all it holds. */
const isShortFrozenList = (value: unknown): value is readonly unknown[] =>
  Array.isArray(value) && value.length <= RECORDS_WITH_TEXTS && isFrozenDeep(value);

/**
 * The compact JSON text of the payload in pieces: each member's text, or for
 * a short list its brackets, its records' texts and the commas between them.
 * Joined, they are what JSON.stringify gives. A text of tens of megabytes laid
 * out in one piece costs the page a copy of all of it, twice its size when one
 * member holds a letter beyond Latin-1; carried in its pieces, a save copies
 * nothing of the members a change left alone, nor of the records it left alone
 * in a list it replaced (joining the 1,825 kept texts of a year's receivables
 * into the list's one text took longer than writing the list anew).
 */
export function storedTextPieces(state: AppState): string[] {
  const pieces = ['{'];
  for (const [key, value] of Object.entries(state)) {
    const head = `${pieces.length > 1 ? ',' : ''}${JSON.stringify(key)}:`;
    if (isShortFrozenList(value)) {
      pieces.push(head, '[');
      for (let i = 0; i < value.length; i++) {
        if (i > 0) pieces.push(',');
        pieces.push(recordText(value[i]));
      }
      pieces.push(']');
      continue;
    }
    const member = memberText(value);
    if (member !== undefined) pieces.push(head, member);
  }
  pieces.push('}');
  return pieces;
}

/** The compact JSON text of the payload, as JSON.stringify gives it. */
export function toStoredText(state: AppState): string {
  // Added rather than joined: the engine links the pieces instead of copying them.
  let text = '';
  for (const piece of storedTextPieces(state)) text += piece;
  return text;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8', { ignoreBOM: true });

/**
 * The same text, held by the engine one byte a character where its letters
 * allow. A loaded payload is parsed from a text that holds Turkish letters
 * beyond Latin-1 somewhere, and WebKit then keeps every text written from its
 * records two bytes a character, even the year of imported orders that holds
 * none: each save checks and encodes twice the bytes it carries. The text
 * decoded from its own UTF-8 is the same text, held in one byte a character
 * whenever every letter of it fits (ignoreBOM: a leading U+FEFF stays).
 */
function compactText(text: string, room: { bytes: Uint8Array }): string {
  if (room.bytes.length < text.length * 3) room.bytes = new Uint8Array(text.length * 3);
  const { written } = encoder.encodeInto(text, room.bytes);
  return decoder.decode(room.bytes.subarray(0, written));
}

/**
 * Writes the texts of the payload's frozen lists ahead, a slice of records at
 * a time with a pause between slices, so that the first save after a start
 * does not stop the page for the whole payload. What a save needs before
 * this has reached it, the save writes itself.
 */
export async function prepareStoredText(state: AppState, pause: () => Promise<void>): Promise<void> {
  for (const value of Object.values(state)) {
    if (!Array.isArray(value) || !isFrozenDeep(value)) continue;
    // Records of a short list keep their texts, as a save would have them keep.
    if (value.length <= RECORDS_WITH_TEXTS) {
      for (const record of value) recordText(record);
      await pause();
      continue;
    }
    // A long list keeps only its own text, written a slice of records at a time. It
    // takes the place of one that a save wrote meanwhile: the same text, in fewer bytes.
    const room = { bytes: new Uint8Array(0) };
    const slices: string[] = [];
    for (let start = 0; start < value.length; start += RECORDS_PER_SLICE) {
      const records = value.slice(start, start + RECORDS_PER_SLICE);
      slices.push(compactText(Array.from(records, (record) => JSON.stringify(record) ?? 'null').join(','), room));
      await pause();
    }
    memberTexts.set(value, `[${slices.join(',')}]`);
  }
}
