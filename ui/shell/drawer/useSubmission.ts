// The cycle of a drawer's submission: run the engine operation on the state
// shown, hand the result to the root's update path, close after the save, or
// show the failure in the error line and stay open.
//
// A failed save leaves the new state shown but unstored. Running the
// operation again on that state would add a second record or a second
// payment, so the drawer keeps the state it made and a further press only
// saves that same state again. Should the root show some other state by
// then (the change was undone), the drawer cannot tell what is stored and
// asks the user to close it rather than guess.

import { useEffect, useRef, useState } from 'react';
import type { AppState } from '../../state/types';

/** The root's `updateState`: fulfilled after the store saved, rejected with the store's error. */
export type SaveState = (next: AppState, toastText: string) => Promise<void>;

export interface SubmissionTexts {
  /** The toast after the save. */
  success: string;
  /** The error line when a failure carries no message of its own. */
  fallback: string;
}

/** A change the drawer made whose save failed: the root shows `next`, unsaved. */
interface UnsavedChange {
  /** The state the operation ran on, as it was before the change. */
  base: AppState;
  next: AppState;
  texts: SubmissionTexts;
}

export const CHANGED_SINCE_FAILURE_TEXT =
  'Kaydedilemeyen değişiklik artık ekranda değil. Aynı işlemi iki kez uygulamamak için bu pencereyi kapatıp kayıtları kontrol edin.';

/** An error's own message, else the form's fallback (a bridge refusal is a bare text). */
function failureText(failure: unknown, fallback: string): string {
  return failure instanceof Error && failure.message ? failure.message : fallback;
}

interface SubmissionProps {
  state: AppState;
  save: SaveState;
  close: () => void;
  /** The new-record drawer starts every submission with an empty error line. */
  clearsError?: boolean;
}

/** A drawer's submission: its error line, whether a save runs, and `submit`. */
export type Submission = ReturnType<typeof useSubmission>;

export function useSubmission({ state, save, close, clearsError = false }: SubmissionProps) {
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const [unsaved, setUnsaved] = useState<UnsavedChange>();
  // A ref as well as `busy`: a second click can arrive before React redraws the disabled button.
  const running = useRef(false);
  const mounted = useRef(false);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  async function submit(operation: (state: AppState) => AppState, texts: SubmissionTexts): Promise<void> {
    if (running.current) return;
    if (clearsError) setError('');
    let change = unsaved;
    if (change && change.next !== state) {
      setError(CHANGED_SINCE_FAILURE_TEXT);
      return;
    }
    if (!change) {
      try {
        change = { base: state, next: operation(state), texts };
      } catch (failure) {
        setError(failureText(failure, texts.fallback));
        return;
      }
    }
    running.current = true;
    setBusy(true);
    try {
      await save(change.next, change.texts.success);
      // A drawer closed while its save ran must not close whatever the root shows now.
      if (mounted.current) close();
    } catch (failure) {
      if (mounted.current) {
        setUnsaved(change);
        setError(failureText(failure, change.texts.fallback));
      }
    } finally {
      running.current = false;
      if (mounted.current) setBusy(false);
    }
  }

  return {
    error,
    setError,
    busy,
    submit,
    /** The state before a change whose save failed, for a panel whose record the change removed. */
    stateBeforeFailedSave: unsaved?.base,
    /**
     * True once a save failed: a further press saves the change already
     * made, so the fields that made it no longer take edits that would not
     * be saved.
     */
    locked: unsaved !== undefined,
  };
}
