// Long record lists are drawn a screenful at a time. A business with
// thousands of debts or payouts would otherwise build a hundred thousand
// elements before the page could show at all; instead the page draws the
// first rows at once and more whenever the end of the list comes near the
// window (or the user presses the button that stands there), so the cost
// follows what the user actually looks at.

import { startTransition, useEffect, useRef, useState } from 'react';

/** How far below the window the end of the list may still be when the next rows are drawn. */
const LOOKAHEAD = '0px 0px 600px 0px';

export interface GrowingList<T> {
  shown: readonly T[];
  remaining: number;
  more: () => void;
}

/** The first `first` items, growing by `step` each time `more` is called; never shrinks while the page lives. */
export function useGrowingList<T>(items: readonly T[], first: number, step = first * 2): GrowingList<T> {
  const [count, setCount] = useState(first);
  const shown = items.length <= count ? items : items.slice(0, count);
  // A transition, so that a click on the page (a switch to another page) is never kept waiting by it.
  const more = () => startTransition(() => setCount((current) => current + step));
  return { shown, remaining: items.length - shown.length, more };
}

/**
 * The end of a growing list: draws the next rows when it comes near the
 * window, and is a button for keyboard and screen-reader users. Watching
 * starts anew after every growth, so a window tall enough to show the new
 * end at once keeps growing the list until it is filled.
 */
export function MoreRows({ remaining, more, shownCount }: { remaining: number; more: () => void; shownCount: number }) {
  const button = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    const element = button.current;
    if (!element || typeof IntersectionObserver === 'undefined') return undefined;
    const observer = new IntersectionObserver((entries) => entries.some((entry) => entry.isIntersecting) && more(), {
      rootMargin: LOOKAHEAD,
    });
    observer.observe(element);
    return () => observer.disconnect();
    // `more` is made anew on every render; only the number of rows shown matters here.
  }, [shownCount]);
  if (remaining <= 0) return null;
  return (
    <button ref={button} type="button" className="secondary-button list-more" onClick={more}>
      {`${remaining.toLocaleString('tr-TR')} kayıt daha göster`}
    </button>
  );
}
