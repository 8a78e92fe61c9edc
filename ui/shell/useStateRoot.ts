// The root's hold on the state payload: one load when the root mounts, then
// every change through the update path, with the toast that follows a save.

import { useCallback, useEffect, useRef, useState } from 'react';
import type { Transaction } from '../engine';
import type { AppState, IsoDay } from '../state/types';
import { withOnboardingCompleted } from '../state/preferences';
import { completeTransaction } from './quickCompletion';
import { createUpdatePath, type SavingStore, type ShownState, type ToastMessage, type UpdatePath } from './updatePath';

/** What the root needs of the state store. */
export interface RootStore extends SavingStore {
  load(): Promise<AppState>;
}

type RootPhase =
  | { kind: 'loading' }
  | { kind: 'failed'; message: string }
  | ({ kind: 'ready' } & ShownState);

const COMPLETED_TEXT = 'İşlem tamamlandı ve yerel olarak kaydedildi.';
const TOAST_MS = 2800;

/** The store's own words: an error's message, or the text a bridge refusal carries. */
function failureText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  return typeof failure === 'string' ? failure : String(failure);
}

/** A toast goes 2800 ms after its text appeared; the same text set again does not restart it. */
function useToast() {
  const [toast, setToast] = useState<ToastMessage>();
  const text = toast?.text;
  useEffect(() => {
    if (!text) return;
    const timer = window.setTimeout(() => setToast(undefined), TOAST_MS);
    return () => window.clearTimeout(timer);
  }, [text]);
  return [toast, setToast] as const;
}

/** Quick completion and the tour's end do not wait for their save: a failure has shown its error toast already. */
const ignoreFailure = () => undefined;

export function useStateRoot(store: RootStore, today: IsoDay) {
  const [phase, setPhase] = useState<RootPhase>({ kind: 'loading' });
  const [toast, setToast] = useToast();
  const path = useRef<UpdatePath>(undefined);

  /** From here on the state is shown and every change goes through the update path. */
  const show = useCallback(
    (state: AppState) => {
      path.current = createUpdatePath(state, store, (shown) => setPhase({ kind: 'ready', ...shown }), setToast);
      setPhase({ kind: 'ready', ...path.current.current() });
    },
    [store, setToast],
  );

  useEffect(() => {
    let mounted = true;
    store.load().then(
      (state) => mounted && show(state),
      (failure: unknown) => mounted && setPhase({ kind: 'failed', message: failureText(failure) }),
    );
    return () => {
      mounted = false;
    };
  }, [store, show]);

  /** The update path, for the settings page as `updateState` and for the drawers as `save`. */
  const updateState = useCallback((next: AppState, toastText?: string) => path.current!.updateState(next, toastText), []);

  const undoLastChange = useCallback(() => void path.current?.undoLastChange(), []);

  const markComplete = useCallback(
    (row: Transaction) => {
      const current = path.current;
      if (!current) return;
      const next = completeTransaction(current.current().state, row, today);
      if (next) current.updateState(next, COMPLETED_TEXT).catch(ignoreFailure);
    },
    [today],
  );

  /** The end of the guided tour; like quick completion it does not wait for the save. */
  const completeTour = useCallback(() => {
    const current = path.current;
    current?.updateState(withOnboardingCompleted(current.current().state, true)).catch(ignoreFailure);
  }, []);

  /** A backup restored in place of a payload that would not load, already stored. */
  const recover = useCallback(
    (state: AppState) => {
      show(state);
      setToast({ text: 'Yedek başarıyla geri yüklendi.', kind: 'done' });
    },
    [show, setToast],
  );

  return { phase, toast, setToast, recover, updateState, undoLastChange, markComplete, completeTour };
}
