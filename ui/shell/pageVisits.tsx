// A page the user leaves is taken down over a few frames instead of at once.
// Removing the dashboard of a large business (a hundred thousand elements)
// holds the window for a third of a second, so a large page stays in place,
// out of sight, of the keyboard and of screen readers (the style sheet hides
// every page after the first), while the page chosen next shows at once; its
// long lists give up a slice of rows each frame until none is left, and then
// the rest goes. A small page is removed at once.

import { createContext, useCallback, useEffect, useMemo, useRef, useState, type ReactNode, type RefObject } from 'react';
import { afterNextFrame } from './afterNextFrame';
import type { PageId } from './navigation';

/** A page left with more elements than this is taken down over several frames. */
const LARGE_PAGE = 5_000;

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

/** The pages in `main`: the one shown and those being taken down; `navigate` shows another. */
export function usePageVisits(main: RefObject<HTMLElement | null>) {
  const [visits, setVisits] = useState<readonly Visit[]>([{ page: 'dashboard', key: 0 }]);
  const nextKey = useRef(1);
  const navigate = useCallback(
    (page: PageId) => {
      // The page shown is the first element of `main`.
      const large = (main.current?.firstElementChild?.getElementsByTagName('*').length ?? 0) > LARGE_PAGE;
      const key = nextKey.current++;
      setVisits((list) => {
        const [shown, ...leaving] = list;
        if (shown.page === page) return list;
        return [{ page, key }, ...(large ? [shown] : []), ...leaving];
      });
    },
    [main],
  );
  const gone = useCallback((key: number) => setVisits((list) => list.filter((visit) => visit.key !== key)), []);
  return { visits, navigate, gone };
}

interface PageSlotProps {
  visit: Visit;
  leaving: boolean;
  gone: (key: number) => void;
  children: ReactNode;
}

/** One page in `main`; once left, it waits each frame until its lists have given up all their rows. */
export function PageSlot({ visit, leaving, gone, children }: PageSlotProps) {
  const [drawn] = useState(() => new Map<object, number>());
  const slot = useMemo(() => ({ leaving, drawn }), [leaving, drawn]);
  useEffect(() => {
    if (!leaving) return undefined;
    let cancel = afterNextFrame(function check() {
      const rows = [...drawn.values()].reduce((sum, count) => sum + count, 0);
      if (rows === 0) gone(visit.key);
      else cancel = afterNextFrame(check);
    });
    return () => cancel();
  }, [leaving, drawn, gone, visit.key]);
  return <PageSlotContext.Provider value={slot}>{children}</PageSlotContext.Provider>;
}
