import type { ReactNode } from 'react';

/** The small capitals line above a heading; its empty span is the coloured mark the style sheet draws. */
export function Eyebrow({ danger = false, children }: { danger?: boolean; children: ReactNode }) {
  return (
    <p className={danger ? 'eyebrow eyebrow--danger' : 'eyebrow'}>
      <span />
      {children}
    </p>
  );
}
