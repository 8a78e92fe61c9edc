import type { MouseEvent } from 'react';

/**
 * A click handler that acts on the first click only. When a quick-completion
 * button completes its row, the row leaves or changes and the next row's
 * button moves under the pointer; the second click of a double click would
 * then complete a record the user never chose. Keyboard presses (detail 0)
 * and single clicks (detail 1) act.
 */
export function singleClick(action: () => void) {
  return (event: MouseEvent) => {
    if (event.detail <= 1) action();
  };
}
