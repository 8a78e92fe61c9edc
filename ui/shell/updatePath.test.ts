import { describe, expect, it } from 'vitest';
import { createDefaultState } from '../state/defaultState';
import { isFrozenDeep } from '../state/frozen';
import { toStoredText } from '../state/storedText';
import type { AppState } from '../state/types';
import { completeTransaction } from './quickCompletion';
import { createUpdatePath, SAVE_FAILED_TEXT, UNDONE_TEXT, type ShownState, type ToastMessage } from './updatePath';

/** A store whose saves settle only when the test says so, with a log of events in order. */
function harness() {
  const events: string[] = [];
  const pending: { state: AppState; resolve: () => void; reject: (error: unknown) => void }[] = [];
  const store = {
    save: (state: AppState) =>
      new Promise<void>((resolve, reject) => {
        events.push(`save ${label(state)}`);
        pending.push({ state, resolve, reject });
      }),
  };
  const shown: ShownState[] = [];
  const toasts: ToastMessage[] = [];
  const initial = named('A');
  const path = createUpdatePath(
    initial,
    store,
    (next) => {
      events.push(`show ${label(next.state)}`);
      shown.push(next);
    },
    (toast) => {
      events.push(`toast ${toast.text}`);
      toasts.push(toast);
    },
  );
  return { path, events, pending, shown, toasts, initial };
}

function named(name: string): AppState {
  const state = createDefaultState();
  state.cards[0].name = name;
  return state;
}

const label = (state: AppState) => state.cards[0].name;
const settle = () => new Promise((done) => setTimeout(done, 0));

/** A store that writes each saved state's text as the real stores do, and logs what it wrote. */
function textStore() {
  const written: { state: AppState; text: string }[] = [];
  return { written, save: async (state: AppState) => void written.push({ state, text: toStoredText(state) }) };
}

describe('the update path', () => {
  it('shows the new state at once, keeps the old one unchangeable, and toasts only after the save', async () => {
    const { path, events, pending, initial } = harness();
    const before = JSON.stringify(initial);
    const done = path.updateState(named('B'), 'Kaydedildi');
    expect(events).toEqual(['show B', 'save B']);
    expect(JSON.stringify(path.current().previousState)).toBe(before);
    expect(() => {
      path.current().previousState!.cards[0].name = 'Z';
    }).toThrow(TypeError);
    expect(() => path.current().state.statements[0].payments.push(path.current().state.statements[1].payments[0])).toThrow(TypeError);

    await settle();
    expect(events).not.toContain('toast Kaydedildi');
    pending[0].resolve();
    await done;
    expect(events).toEqual(['show B', 'save B', 'toast Kaydedildi']);
  });

  it.each([
    ['no text', undefined],
    ['an empty text', ''],
  ])('shows no toast for %s', async (_, text) => {
    const { path, pending, toasts } = harness();
    const done = path.updateState(named('B'), text);
    pending[0].resolve();
    await done;
    expect(toasts).toEqual([]);
  });

  it('starts the saves of two quick updates in their order and keeps one step back', async () => {
    const { path, events, pending } = harness();
    const first = path.updateState(named('B'), 'bir');
    const second = path.updateState(named('C'), 'iki');
    expect(events).toEqual(['show B', 'save B', 'show C', 'save C']);
    expect(label(path.current().previousState!)).toBe('B');
    pending.forEach((save) => save.resolve());
    await Promise.all([first, second]);
  });

  it('on a failed save keeps the new state shown and the previous one held, rejects, and warns', async () => {
    const { path, pending, toasts } = harness();
    const done = path.updateState(named('B'), 'Kaydedildi');
    const failure = new Error('disk dolu');
    pending[0].reject(failure);
    await expect(done).rejects.toBe(failure);
    expect(label(path.current().state)).toBe('B');
    expect(label(path.current().previousState!)).toBe('A');
    expect(toasts).toEqual([{ text: SAVE_FAILED_TEXT, kind: 'error' }]);
  });

  it('saves the shown state again when it is handed in again, keeping the step back before it', async () => {
    const { path, pending, toasts } = harness();
    const next = named('B');
    const failed = path.updateState(next, 'Kaydedildi');
    pending[0].reject(new Error('disk dolu'));
    await expect(failed).rejects.toThrow('disk dolu');

    const retried = path.updateState(next, 'Kaydedildi');
    expect(pending.map((save) => save.state)).toEqual([next, next]);
    pending[1].resolve();
    await retried;
    expect(path.current().state).toBe(next);
    expect(label(path.current().previousState!)).toBe('A');
    expect(toasts.map((toast) => toast.text)).toEqual([SAVE_FAILED_TEXT, 'Kaydedildi']);
  });

  it('undo restores and saves the previous state, then offers no second undo', async () => {
    const { path, events, pending } = harness();
    const update = path.updateState(named('B'), 'Kaydedildi');
    pending[0].resolve();
    await update;

    const undo = path.undoLastChange();
    expect(label(path.current().state)).toBe('A');
    expect(path.current().previousState).toBeUndefined();
    pending[1].resolve();
    await undo;
    expect(events.slice(3)).toEqual(['show A', 'save A', `toast ${UNDONE_TEXT}`]);

    await path.undoLastChange();
    expect(pending).toHaveLength(2);
  });

  it('a failed undo save warns instead of confirming, and keeps the restored state shown', async () => {
    const { path, pending, toasts } = harness();
    const update = path.updateState(named('B'));
    pending[0].resolve();
    await update;
    const undo = path.undoLastChange();
    pending[1].reject('Command plugin:sql|execute not allowed by ACL');
    await undo;
    expect(label(path.current().state)).toBe('A');
    expect(toasts).toEqual([{ text: SAVE_FAILED_TEXT, kind: 'error' }]);
  });

  it('undo after quick completions stores the exact earlier text, and no state it held was ever changed', async () => {
    const store = textStore();
    const initial = createDefaultState();
    const initialText = JSON.stringify(initial);
    const shown: ShownState[] = [];
    const path = createUpdatePath(initial, store, (next) => shown.push(next), () => undefined);
    for (const id of ['recv-n11', 'debt-usd', 'stmt-bonus']) {
      const kind = id.startsWith('recv') ? 'marketplace' : id.startsWith('debt') ? 'dealer' : 'card';
      await path.updateState(completeTransaction(path.current().state, { kind, id }, '2026-07-12')!);
    }
    await path.undoLastChange();

    expect(store.written.at(-1)!.text).toBe(store.written[1].text);
    for (const { state, text } of store.written) expect(JSON.stringify(state)).toBe(text);
    expect(JSON.stringify(initial)).toBe(initialText);
    for (const { state, previousState } of shown) {
      for (const held of [state, previousState]) if (held) expect(isFrozenDeep(held)).toBe(true);
    }
  });

  it('undo right after the first change stores the text of the state it started with', async () => {
    const store = textStore();
    const initial = createDefaultState();
    const initialText = JSON.stringify(initial);
    const path = createUpdatePath(initial, store, () => undefined, () => undefined);
    await path.updateState(completeTransaction(path.current().state, { kind: 'marketplace', id: 'recv-hepsi' }, '2026-07-12')!);
    await path.undoLastChange();
    expect(store.written.map((write) => write.text === initialText)).toEqual([false, true]);
  });
});
