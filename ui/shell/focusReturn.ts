// When a part of the screen that a button opened goes away (a drawer, the
// guided tour, an inline form or confirmation), the focused control inside it
// goes with it and the browser drops the focus to the top of the document.
// Handing the focus back to the button lets a keyboard user carry on there.

import { useEffect, useState, type RefObject } from 'react';

/** Focuses `opener` again, unless it has gone with the change (a deleted record's button) or something else has the focus. */
export function returnFocus(opener: Element | null): void {
  const lost = !document.activeElement || document.activeElement === document.body;
  if (lost && opener instanceof HTMLElement && opener !== document.body && opener.isConnected) opener.focus();
}

/** The control that had the focus when the calling part was first drawn, before a field of it took the focus. */
export function useOpener(): Element | null {
  const [opener] = useState(() => document.activeElement);
  return opener;
}

/**
 * For a part shown in the page's own flow: hands the focus back to its opener when it goes, or to
 * `to` when given: the button that opened it may have been off (and so lost the focus) by then.
 */
export function useFocusReturn(to?: RefObject<HTMLElement | null>): void {
  const opener = useOpener();
  useEffect(() => () => returnFocus(to ? to.current : opener), [opener, to]);
}
