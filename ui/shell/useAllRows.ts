// Every long list keeps all its rows in the page, but a business with
// thousands of records would have a hundred thousand elements to build before
// a page could show. So a list shows its first screenful in the page's own
// frame and adds the rest right after, one slice per frame, each slice a
// transition that React sets aside for any input; a few frames later every
// row is there.

import { startTransition, useEffect, useState } from 'react';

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

/** Calls `run` once the next frame has been drawn (at once while the window is hidden, where no frame comes). */
function afterNextFrame(run: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  if (document.visibilityState === 'hidden') {
    timer = setTimeout(run, 0);
    return () => clearTimeout(timer);
  }
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(run, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}

/**
 * The part of `items` drawn so far: the first `slices.first`, growing by a
 * slice each frame until it is all of them. It never shrinks while the
 * list lives, so a change of the items (a new state) redraws only the rows it
 * touched.
 */
export function useAllRows<T>(items: readonly T[], { first, step, growing = false }: Slices): readonly T[] {
  const [count, setCount] = useState(first);
  const complete = count >= items.length;
  useEffect(() => {
    if (complete) return undefined;
    return afterNextFrame(() => startTransition(() => setCount((drawn) => drawn + (growing ? Math.max(step, drawn) : step))));
  }, [complete, count, step, growing]);
  return complete ? items : items.slice(0, count);
}
