// The last word before a step that replaces data, shown in the page's own
// flow: what will happen, then "Vazgeç" or the step's own button. Clearing the
// demo records and storing a backup over the data (on the settings page, and on
// the way out of data that will not load) ask it alike.

import type { ReactNode, RefObject } from 'react';
import { useFocusReturn } from './focusReturn';

interface InlineConfirmProps {
  /** A class beside `inline-confirm`. */
  className?: string;
  heading: string;
  /** What the step concerns, under the heading. */
  children: ReactNode;
  confirmLabel: string;
  cancel: () => void;
  confirm: () => void;
  /** The step is under way: its button is off. */
  busy?: boolean;
  /** Where the focus goes when the confirmation goes, if not back to what had it when it came. */
  returnTo?: RefObject<HTMLElement | null>;
}

export function InlineConfirm({ className, heading, children, confirmLabel, cancel, confirm, busy = false, returnTo }: InlineConfirmProps) {
  useFocusReturn(returnTo);
  return (
    <div className={className ? `inline-confirm ${className}` : 'inline-confirm'} role="alert">
      <p>
        <strong>{heading}</strong>
        <span>{children}</span>
      </p>
      <div>
        <button type="button" className="secondary-button" onClick={cancel}>
          Vazgeç
        </button>
        <button type="button" className="danger-button" onClick={confirm} disabled={busy}>
          {confirmLabel}
        </button>
      </div>
    </div>
  );
}
