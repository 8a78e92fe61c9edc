// The guided tour's flag in the payload. Both the tour's end and its restart
// from the settings page write the whole preferences object anew, always in
// this key order.

import type { AppState } from './types';

export const ONBOARDING_VERSION = 1;

/** A deep copy of the payload whose preferences say the tour is (not) completed. */
export function withOnboardingCompleted(state: AppState, completed: boolean): AppState {
  const next = structuredClone(state);
  next.preferences = { onboardingCompleted: completed, onboardingVersion: ONBOARDING_VERSION };
  return next;
}

/** Absent or odd preferences count as not completed, so the tour shows. */
export function isOnboardingCompleted(state: AppState): boolean {
  return state.preferences?.onboardingCompleted === true;
}
