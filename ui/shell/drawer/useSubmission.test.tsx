// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createDefaultState } from '../../state/defaultState';
import type { AppState } from '../../state/types';
import { CHANGED_SINCE_FAILURE_TEXT, useSubmission, type SaveState } from './useSubmission';

const TEXTS = { success: 'Eklendi.', fallback: 'Kayıt oluşturulamadı.' };

function Form({ state, save, close, operation }: { state: AppState; save: SaveState; close: () => void; operation: (state: AppState) => AppState }) {
  const submission = useSubmission({ state, save, close });
  return (
    <>
      <button type="button" disabled={submission.busy} onClick={() => void submission.submit(operation, TEXTS)}>
        Ekle
      </button>
      <p role="alert">{submission.error}</p>
    </>
  );
}

/** A save whose outcome the test decides, one call at a time. */
function controlledSave() {
  const calls: { state: AppState; resolve: () => void; reject: (reason: unknown) => void }[] = [];
  const save = vi.fn<SaveState>((state) => new Promise<void>((resolve, reject) => calls.push({ state, resolve, reject })));
  return { save, calls };
}

const press = () => act(async () => fireEvent.click(screen.getByRole('button', { name: 'Ekle' })));
const errorLine = () => screen.getByRole('alert').textContent;

afterEach(cleanup);

describe('a drawer submission', () => {
  it('after a failed save, saves the same state again instead of running the operation twice', async () => {
    const shown = createDefaultState();
    const next = createDefaultState();
    const operation = vi.fn(() => next);
    const close = vi.fn();
    const { save, calls } = controlledSave();
    const view = render(<Form state={shown} save={save} close={close} operation={operation} />);

    await press();
    await press(); // while the first save runs: ignored
    expect(save).toHaveBeenCalledTimes(1);
    await act(async () => calls[0].reject('Command plugin:sql|execute not allowed by ACL'));
    expect(errorLine()).toBe(TEXTS.fallback);

    // The root now shows the unsaved state the drawer made.
    view.rerender(<Form state={next} save={save} close={close} operation={operation} />);
    await press();
    await act(async () => calls[1].reject(new Error('Veritabanı kilitli.')));
    expect(errorLine()).toBe('Veritabanı kilitli.');
    await press();
    await act(async () => calls[2].resolve());

    expect(operation).toHaveBeenCalledTimes(1);
    expect(calls.map((call) => call.state)).toEqual([next, next, next]);
    expect(calls.every((call) => call.state === next)).toBe(true);
    expect(close).toHaveBeenCalledTimes(1);
  });

  it('asks to be closed, and saves nothing, when the state shown is no longer the one it failed to save', async () => {
    const before = createDefaultState();
    const next = createDefaultState();
    const operation = vi.fn(() => next);
    const close = vi.fn();
    const { save, calls } = controlledSave();
    const view = render(<Form state={before} save={save} close={close} operation={operation} />);
    await press();
    await act(async () => calls[0].reject('refused'));

    // The change was undone: the root shows the state from before it.
    view.rerender(<Form state={before} save={save} close={close} operation={operation} />);
    await press();
    expect(errorLine()).toBe(CHANGED_SINCE_FAILURE_TEXT);
    expect(save).toHaveBeenCalledTimes(1);
    expect(operation).toHaveBeenCalledTimes(1);
    expect(close).not.toHaveBeenCalled();
  });
});
