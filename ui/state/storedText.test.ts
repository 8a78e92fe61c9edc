import { describe, expect, it } from 'vitest';
import { createDefaultState } from './defaultState';
import { freezeDeep } from './frozen';
import { prepareStoredText, storedTextPieces, toStoredText } from './storedText';
import type { AppState } from './types';

type Loose = Record<string, unknown>;

/** A payload with what JSON.stringify treats specially: escapes, absent values, numbers, unknown members. */
function oddState(): AppState {
  const state = createDefaultState() as unknown as Loose;
  state.futureMember = { note: 'ş • "tırnak" \n\u0001 \ud800', skipped: undefined, list: [undefined, -0, 1e21, NaN] };
  // A list of its own, written record by record: absent and odd records, a hole, escapes.
  state.futureList = [{ a: undefined, b: -0, c: '\u2028\ud83d' }, undefined, null, , () => 1, 'ş', [undefined]];
  state.dropped = undefined;
  return state as unknown as AppState;
}

describe('the stored text', () => {
  it.each([
    ['the default state', () => createDefaultState()],
    ['a frozen default state', () => freezeDeep(createDefaultState())],
    ['a payload with escapes, absent values and unknown members', oddState],
    ['the same, frozen', () => freezeDeep(oddState())],
  ])('of %s is what JSON.stringify writes', (_, make) => {
    const state = make();
    expect(toStoredText(state)).toBe(JSON.stringify(state));
    expect(toStoredText(state)).toBe(JSON.stringify(state));
    expect(storedTextPieces(state).join('')).toBe(JSON.stringify(state));
  });

  it('follows a change of a member that is not frozen, and of one replaced in a new frozen state', () => {
    const state = createDefaultState();
    toStoredText(state);
    state.cards[0].name = 'Yeni ad';
    expect(toStoredText(state)).toBe(JSON.stringify(state));

    const frozen = freezeDeep(createDefaultState());
    toStoredText(frozen);
    const next = freezeDeep({ ...frozen, holidays: frozen.holidays.slice(1) });
    expect(toStoredText(next)).toBe(JSON.stringify(next));

    // One record replaced in a list whose other records kept their texts.
    const cards = next.cards.slice();
    cards[0] = { ...cards[0], note: 'değişti "ş"' };
    const changed = freezeDeep({ ...next, cards });
    expect(toStoredText(changed)).toBe(JSON.stringify(changed));
    expect(toStoredText(next)).toBe(JSON.stringify(next));
  });

  it('prepared ahead, slice by slice, gives the same text', async () => {
    const state = oddState() as unknown as Loose;
    // A list longer than a slice, kept as one text: odd records across the slices' seams.
    const odd = ['\ufeffbaşta', { t: '\u0085 ç ö ü', u: 'ğ ı ş', v: '😀 \ud800 \udfff' }, undefined, () => 1, null, -0, 'x', ['\ufeff']];
    state.longList = Array.from({ length: 9001 }, (_, i) => odd[i % odd.length]);
    (state.longList as unknown[])[4000] = '\ufeff';
    delete (state.longList as unknown[])[4001];
    const frozen = freezeDeep(state as unknown as AppState);
    let pauses = 0;
    let savedMeanwhile = '';
    await prepareStoredText(frozen, async () => {
      // A save while the texts are being prepared writes what it needs itself.
      if (pauses++ === 1) savedMeanwhile = toStoredText(frozen);
    });
    expect(pauses).toBeGreaterThan(3);
    expect(savedMeanwhile).toBe(JSON.stringify(frozen));
    expect(toStoredText(frozen)).toBe(JSON.stringify(frozen));
    expect(storedTextPieces(frozen).join('')).toBe(JSON.stringify(frozen));
  });
});
