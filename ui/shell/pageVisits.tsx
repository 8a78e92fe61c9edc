// A page the user leaves is taken down over a few frames instead of at once.
// Removing the dashboard of a large business (a hundred thousand elements)
// holds the window for a third of a second, so a large page stays in place,
// out of sight, of the keyboard and of screen readers (the style sheet hides
// every page after the first), while the page chosen next shows at once; its
// long lists give up a slice of rows each frame until none is left, and then
// the rest goes. A page whose long lists hold few rows is removed at once.

import { createContext, useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { afterNextFrame } from './afterNextFrame';
import type { PageId } from './navigation';

/** A page left while its long lists draw more rows than this is taken down over several frames. */
const LARGE_PAGE_ROWS = 200;

/** One showing of a page; the first visit of the list is the page shown, the others are being taken down. */
export interface Visit {
  page: PageId;
  key: number;
}

export interface PageSlotState {
  leaving: boolean;
  /** How many rows each long list of the page still draws. */
  drawn: Map<object, number>;
}

export const PageSlotContext = createContext<PageSlotState | undefined>(undefined);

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
  const slot = useMemo(() => ({ leaving, drawn }), [leaving, drawn]);
  useEffect(() => {
    if (!leaving) return undefined;
    let cancel = afterNextFrame(function check() {
      if (rowsOf(drawn) === 0) gone(visit.key);
      else cancel = afterNextFrame(check);
    });
    return () => cancel();
  }, [leaving, drawn, gone, visit.key]);
  return <PageSlotContext.Provider value={slot}>{children}</PageSlotContext.Provider>;
}
