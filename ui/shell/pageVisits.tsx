// A page the user leaves is taken down over a few frames instead of at once.
// Removing the dashboard of a large business (a hundred thousand elements)
// holds the window for a third of a second, so a large page stays in place,
// out of sight, of the keyboard and of screen readers (the style sheet hides
// every page after the first), while the page chosen next shows at once; its
// long lists give up a slice of rows each frame until none is left, and then
// the rest goes. A page whose long lists hold few rows is removed at once.

import { createContext, useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { afterNextFrame } from './afterNextFrame';
import type { PageId } from './navigation';

/** A page left while its long lists draw more rows than this is taken down over several frames. */
const LARGE_PAGE_ROWS = 200;

/** One showing of a page; the first visit of the list is the page shown, the others are being taken down. */
export interface Visit {
  page: PageId;
  key: number;
}

/**
 * What the long lists of one page share with its slot. It stays the same
 * object for the whole visit: a new context value would make React search the
 * page's whole tree (tens of thousands of rows) for the lists on the click, so
 * the lists hear that the page was left through `onLeave` instead.
 */
export interface PageSlotState {
  /** How many rows each long list of the page still draws. */
  drawn: Map<object, number>;
  /** Whether the page has been left: its lists add no more rows. */
  left: () => boolean;
  /** Calls `leave` once the page has been left (at once if it already has); returns the cancel. */
  onLeave: (leave: () => void) => () => void;
}

export const PageSlotContext = createContext<PageSlotState | undefined>(undefined);

function slotState(drawn: Map<object, number>) {
  const listeners = new Set<() => void>();
  let left = false;
  return {
    drawn,
    left: () => left,
    onLeave(leave: () => void) {
      if (left) leave();
      listeners.add(leave);
      return () => void listeners.delete(leave);
    },
    leave() {
      left = true;
      listeners.forEach((leave) => leave());
    },
  };
}

const rowsOf = (drawn: Map<object, number>) => [...drawn.values()].reduce((sum, count) => sum + count, 0);

/** The pages in `main`: the one shown and those being taken down; `navigate` shows another. */
export function usePageVisits() {
  const [visits, setVisits] = useState<readonly Visit[]>([{ page: 'dashboard', key: 0 }]);
  const nextKey = useRef(1);
  // The rows each visit's long lists draw, by visit.
  const [drawnByVisit] = useState(() => new Map<number, Map<object, number>>());
  const drawnOf = useCallback(
    (key: number) => {
      if (!drawnByVisit.has(key)) drawnByVisit.set(key, new Map());
      return drawnByVisit.get(key)!;
    },
    [drawnByVisit],
  );
  const navigate = useCallback(
    (page: PageId) => {
      const key = nextKey.current++;
      setVisits((list) => {
        const [shown, ...leaving] = list;
        if (shown.page === page) return list;
        const large = rowsOf(drawnOf(shown.key)) > LARGE_PAGE_ROWS;
        if (!large) drawnByVisit.delete(shown.key);
        return [{ page, key }, ...(large ? [shown] : []), ...leaving];
      });
    },
    [drawnOf, drawnByVisit],
  );
  const gone = useCallback(
    (key: number) => {
      drawnByVisit.delete(key);
      setVisits((list) => list.filter((visit) => visit.key !== key));
    },
    [drawnByVisit],
  );
  return { visits, navigate, gone, drawnOf };
}

interface PageSlotProps {
  visit: Visit;
  leaving: boolean;
  drawn: Map<object, number>;
  gone: (key: number) => void;
  children: ReactNode;
}

/** One page in `main`; once left, it waits each frame until its lists have given up all their rows. */
export function PageSlot({ visit, leaving, drawn, gone, children }: PageSlotProps) {
  const [slot] = useState(() => slotState(drawn));
  useEffect(() => {
    if (!leaving) return undefined;
    slot.leave();
    let cancel = afterNextFrame(function check() {
      if (rowsOf(drawn) === 0) gone(visit.key);
      else cancel = afterNextFrame(check);
    });
    return () => cancel();
  }, [slot, leaving, drawn, gone, visit.key]);
  return <PageSlotContext.Provider value={slot}>{children}</PageSlotContext.Provider>;
}
