// The guided tour's flag in the payload. Both the tour's end and its restart
// from the settings page write the whole preferences object anew, always in
// this key order.

import type { AppState } from './types';

export const ONBOARDING_VERSION = 1;

/**
 * The payload whose preferences say the tour is (not) completed: a new
 * preferences object, everything else shared with the given payload.
 */
export function withOnboardingCompleted(state: AppState, completed: boolean): AppState {
  return { ...state, preferences: { onboardingCompleted: completed, onboardingVersion: ONBOARDING_VERSION } };
}

/** Absent or odd preferences count as not completed, so the tour shows. */
export function isOnboardingCompleted(state: AppState): boolean {
  return state.preferences?.onboardingCompleted === true;
}
