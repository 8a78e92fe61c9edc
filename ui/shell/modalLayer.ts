// Layers that take the keyboard from the page while they show (the drawers
// over their dimmed backdrop, the guided tour): the page under them leaves the
// tab order and the accessibility tree, and when the last layer goes, focus
// goes back to the control that had it when the layer appeared.

import { createContext, useCallback, useContext, useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { returnFocus, useOpener } from './focusReturn';

/** Called by a layer as it appears, with the control that had the focus; gives back what to call when it goes. */
type OpenLayer = (opener: Element | null) => () => void;

/** What the layers under it register with; outside the shell nothing turns inert, so a layer hands focus back as it goes. */
export const ModalLayerContext = createContext<OpenLayer>((opener) => () => returnFocus(opener));

/**
 * For the shell: whether a layer covers the page (its sidebar and workspace turn inert then), and
 * `open`, the value of ModalLayerContext for its layers. Focus goes back only after the page is no
 * longer inert, since an inert control cannot take it.
 */
export function useLayerHost(): { covered: boolean; open: OpenLayer } {
  const [count, setCount] = useState(0);
  const lastOpener = useRef<Element | null>(null);
  const open = useCallback<OpenLayer>((opener) => {
    setCount((layers) => layers + 1);
    return () => {
      lastOpener.current = opener;
      setCount((layers) => layers - 1);
    };
  }, []);
  useEffect(() => {
    if (count > 0 || !lastOpener.current) return;
    returnFocus(lastOpener.current);
    lastOpener.current = null;
  }, [count]);
  return { covered: count > 0, open };
}

/**
 * For a layer: registers it while it is mounted, remembering the control that had the focus
 * when it was first drawn (read then, before a field of the layer takes the focus itself).
 * Registered in the layout phase, so the page turns inert, and back, within the same task as
 * the layer appears or goes, before any key press can fall between the two.
 */
export function useModalLayer(): void {
  const open = useContext(ModalLayerContext);
  const opener = useOpener();
  useLayoutEffect(() => open(opener), [open, opener]);
}

const FOCUSABLE = 'button:not(:disabled), input:not(:disabled), select:not(:disabled), textarea:not(:disabled), [href], [tabindex]:not([tabindex="-1"])';

/** Moves the focus onto the first control of `layer`, unless something inside already has it. */
export function focusInto(layer: HTMLElement | null): void {
  if (!layer || layer.contains(document.activeElement)) return;
  layer.querySelector<HTMLElement>(FOCUSABLE)?.focus();
}

/**
 * For a part of a layer that takes the place of the one that held the focus (a step of the order
 * import), or that turns its focused button off for a while: the focus, dropped to the top of the
 * document, lands on the part's first control instead of falling out of the layer. Checked when
 * the part appears and whenever `moment` changes.
 */
export function useFocusLanding(part: RefObject<HTMLElement | null>, moment?: unknown): void {
  useEffect(() => {
    const active = document.activeElement;
    if (!active || active === document.body) focusInto(part.current);
  }, [part, moment]);
}
