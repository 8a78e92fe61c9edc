import { useEffect, useRef, useSyncExternalStore, type RefObject } from 'react';

/** The width at which the style sheet turns the sidebar into an overlay that slides in. */
const OVERLAY_WIDTH = '(max-width: 820px)';

function subscribe(changed: () => void): () => void {
  if (typeof window.matchMedia !== 'function') return () => undefined;
  const query = window.matchMedia(OVERLAY_WIDTH);
  query.addEventListener('change', changed);
  return () => query.removeEventListener('change', changed);
}

const isOverlay = () => typeof window.matchMedia === 'function' && window.matchMedia(OVERLAY_WIDTH).matches;

/**
 * On narrow windows the closed sidebar is only slid out of view, so it must also
 * leave the tab order and the accessibility tree (inert); otherwise the first Tab
 * presses land on buttons nobody can see. Opening it moves focus onto its first
 * control; closing it while focus was inside hands focus back to the menu button.
 */
export function useOverlaySidebar(open: boolean, menuButton: RefObject<HTMLElement | null>) {
  const overlay = useSyncExternalStore(subscribe, isOverlay);
  const sidebar = useRef<HTMLElement>(null);
  const wasOpen = useRef(open);

  useEffect(() => {
    if (wasOpen.current === open) return;
    wasOpen.current = open;
    if (!overlay) return;
    if (open) {
      sidebar.current?.querySelector('button')?.focus();
      return;
    }
    // The sidebar has just turned inert, which may already have dropped its focus to the body.
    const active = document.activeElement;
    if (!active || active === document.body || sidebar.current?.contains(active)) menuButton.current?.focus();
  }, [open, overlay, menuButton]);

  return { ref: sidebar, inert: overlay && !open };
}
