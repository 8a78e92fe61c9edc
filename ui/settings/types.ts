import type { AppState } from '../state/types';

/** The root's update path: fulfilled after the save, rejected with the store's error. */
export type UpdateState = (next: AppState, toastText?: string) => Promise<void>;

export interface BlockProps {
  state: AppState;
  updateState: UpdateState;
}

/**
 * The changes that do not wait for their save show nothing of a failure
 * themselves: the new state stays shown and the root tells of the failed save.
 */
export const ignoreFailure = () => undefined;
