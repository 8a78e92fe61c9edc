// The one path every change of the state payload takes: keep one previous
// state for undo, show the new state at once, save the whole payload, and
// only then confirm with a toast. A failed save leaves the new state shown
// and the previous one kept, and says so with an error toast, so that a
// change that was not stored never looks stored.
//
// Every state that comes through here is frozen all the way down. The state
// kept for undo is then the replaced state itself, not a copy: nothing can
// change it, and it shares with the new state every record the change left
// alone.

import { freezeDeep } from '../state/frozen';
import type { AppState } from '../state/types';

export interface SavingStore {
  save(state: AppState): Promise<void>;
}

/** What the screen shows: the state, and the one step back that undo restores. */
export interface ShownState {
  state: AppState;
  previousState: AppState | undefined;
}

export interface ToastMessage {
  text: string;
  kind: 'done' | 'error';
}

export const SAVE_FAILED_TEXT = 'Değişiklik kaydedilemedi.';
export const UNDONE_TEXT = 'Son işlem geri alındı.';

export interface UpdatePath {
  /** The state shown at this moment, also between a change and its next rendering. */
  current(): ShownState;
  /** Fulfilled after the save; rejected with the store's error when it fails. */
  updateState(next: AppState, toastText?: string): Promise<void>;
  /** Restores and saves the previous state; a failed save is told by the error toast only. */
  undoLastChange(): Promise<void>;
}

export function createUpdatePath(
  initial: AppState,
  store: SavingStore,
  show: (shown: ShownState) => void,
  toast: (message: ToastMessage) => void,
): UpdatePath {
  let shown: ShownState = { state: freezeDeep(initial), previousState: undefined };

  function publish(next: ShownState) {
    shown = next;
    show(next);
  }

  async function saveOrWarn(state: AppState): Promise<void> {
    try {
      await store.save(state);
    } catch (error) {
      toast({ text: SAVE_FAILED_TEXT, kind: 'error' });
      throw error;
    }
  }

  return {
    current: () => shown,

    async updateState(next, toastText) {
      // The state already shown, handed in again (a drawer retrying its failed
      // save), is saved once more: it keeps the step back to before its change.
      if (next !== shown.state) publish({ state: freezeDeep(next), previousState: shown.state });
      await saveOrWarn(next);
      if (toastText) toast({ text: toastText, kind: 'done' });
    },

    async undoLastChange() {
      const previous = shown.previousState;
      if (!previous) return;
      publish({ state: previous, previousState: undefined });
      try {
        await saveOrWarn(previous);
      } catch {
        return;
      }
      toast({ text: UNDONE_TEXT, kind: 'done' });
    },
  };
}
