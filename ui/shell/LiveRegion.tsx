import type { ReactNode } from 'react';

/**
 * A live region kept in the page while the shell is shown, empty until something comes into it.
 * A screen reader announces what comes into a region it already knows; a region that arrives
 * already holding its text, as the toast and the update banner do, is passed over in silence.
 */
export function LiveRegion({ children }: { children: ReactNode }) {
  return <div aria-live="polite">{children}</div>;
}
