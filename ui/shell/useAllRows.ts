// Every long list keeps all its rows in the page, but a business with
// thousands of records would have a hundred thousand elements to build before
// a page could show. So a list shows its first screenful in the page's own
// frame and adds the rest right after, one slice per frame, each slice a
// transition that React sets aside for any input; a few frames later every
// row is there. Once its page is left, the list gives its rows up the same way.

import { startTransition, useContext, useEffect, useState } from 'react';
import { afterNextFrame } from './afterNextFrame';
import { PageSlotContext } from './pageVisits';

/**
 * How many rows a list shows in its first frame, and how many it adds in each
 * later one. A table lays out and paints all its rows again whenever one is
 * added, so equal slices would cost it the square of its length: a table's
 * slices grow instead, each adding at least as many rows as are drawn.
 */
export interface Slices {
  first: number;
  step: number;
  growing?: boolean;
}

/** Rows a list of a page being taken down removes in each frame; hidden, they cost no layout. */
const ROWS_REMOVED = 400;

/**
 * The part of `items` drawn so far: the first `slices.first`, growing by a
 * slice each frame until it is all of them. It never shrinks while its page is
 * shown, so a change of the items (a new state) redraws only the rows it
 * touched.
 */
export function useAllRows<T>(items: readonly T[], { first, step, growing = false }: Slices): readonly T[] {
  const slot = useContext(PageSlotContext);
  const [leaving, setLeaving] = useState(false);
  const [list] = useState(() => ({}));
  const [count, setCount] = useState(first);
  const drawn = Math.min(count, items.length);
  const complete = count >= items.length;

  useEffect(() => {
    slot?.drawn.set(list, drawn);
  }, [slot, list, drawn]);
  useEffect(() => () => void slot?.drawn.delete(list), [slot, list]);
  // The page shown next draws its first frame before this list gives up any row.
  useEffect(() => slot?.onLeave(() => afterNextFrame(() => startTransition(() => setLeaving(true)))), [slot]);

  useEffect(() => {
    if (leaving) {
      if (drawn === 0) return undefined;
      return afterNextFrame(() => startTransition(() => setCount(Math.max(0, drawn - ROWS_REMOVED))));
    }
    if (complete) return undefined;
    return afterNextFrame(() => {
      if (slot?.left()) return;
      startTransition(() => setCount((shown) => shown + (growing ? Math.max(step, shown) : step)));
    });
  }, [slot, leaving, drawn, complete, step, growing]);

  return complete ? items : items.slice(0, count);
}
