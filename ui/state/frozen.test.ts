import { describe, expect, it } from 'vitest';
import { freezeDeep, freezeDeepSoon, isFrozenDeep } from './frozen';

interface Row {
  id: number;
  detail: { n: number };
}

function payload() {
  return {
    short: [{ id: 1, detail: { n: 1 } }],
    settings: { zone: { name: 'İstanbul' } },
    long: Array.from({ length: 9001 }, (_, id): Row => ({ id, detail: { n: id } })),
  };
}

describe('freezing a loaded payload soon', () => {
  it('freezes all but the records of lists at once, and those a slice at a time after, the shortest list first', async () => {
    const state = payload();
    const pausedWith: boolean[] = [];
    // The first slice waits for a pause, so what follows the call sees the payload before it.
    const done = freezeDeepSoon(state, async () => void pausedWith.push(isFrozenDeep(state.short)));

    for (const now of [state, state.settings.zone]) expect(Object.isFrozen(now)).toBe(true);
    for (const list of [state.short, state.long]) expect([list, ...list].some((row) => Object.isFrozen(row))).toBe(false);
    // What is not frozen all the way down does not count as such, even after the root's own freeze.
    freezeDeep(state);
    expect(Object.isFrozen(state.long[0])).toBe(false);
    expect([isFrozenDeep(state), isFrozenDeep(state.short), isFrozenDeep(state.settings)]).toEqual([false, false, true]);

    await done;
    expect(pausedWith).toEqual([false, true, true, true]);
    expect(isFrozenDeep(state.short[0].detail)).toBe(true);
    expect(Object.isFrozen(state.long)).toBe(true);
    expect(state.long.every((row) => Object.isFrozen(row) && Object.isFrozen(row.detail))).toBe(true);
    expect(isFrozenDeep(state.long)).toBe(true);
    expect(() => {
      state.long[9000].detail.n = 0;
    }).toThrow(TypeError);
    // A next state that shares the list counts as frozen all the way down.
    expect(isFrozenDeep(freezeDeep({ ...state, short: [] }))).toBe(true);
  });

  it('freezes a payload without records in its lists at once', async () => {
    const state = { ...payload(), short: [], long: [] };
    let pauses = 0;
    const done = freezeDeepSoon(state, async () => void pauses++);
    expect(isFrozenDeep(state)).toBe(true);
    await done;
    expect(pauses).toBe(0);
  });
});
