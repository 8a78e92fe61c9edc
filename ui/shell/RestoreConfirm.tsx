// The last word before a backup is stored over the data: what will be
// replaced, then "Vazgeç" or the confirmation. The settings page and the way
// out of data that will not load ask it alike.

import type { ReactNode, RefObject } from 'react';
import { useFocusReturn } from './focusReturn';

interface RestoreConfirmProps {
  heading: string;
  /** What the chosen backup is, under the heading. */
  children: ReactNode;
  cancel: () => void;
  confirm: () => void;
  busy: boolean;
  /** Where the focus goes when the confirmation goes, if not back to what had it when it came. */
  returnTo?: RefObject<HTMLElement | null>;
}

export function RestoreConfirm({ heading, children, cancel, confirm, busy, returnTo }: RestoreConfirmProps) {
  useFocusReturn(returnTo);
  return (
    <div className="inline-confirm restore-confirm" role="alert">
      <p>
        <strong>{heading}</strong>
        <span>{children}</span>
      </p>
      <div>
        <button type="button" className="secondary-button" onClick={cancel}>
          Vazgeç
        </button>
        <button type="button" className="danger-button" onClick={confirm} disabled={busy}>
          Geri yüklemeyi onayla
        </button>
      </div>
    </div>
  );
}
