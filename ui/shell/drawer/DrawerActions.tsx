import { useEffect, useRef, type ReactNode } from 'react';

interface DrawerActionsProps {
  close: () => void;
  children: ReactNode;
}

/** The action row: "Vazgeç", then the drawer's own primary button. */
export function DrawerActions({ close, children }: DrawerActionsProps) {
  return (
    <div className="drawer-actions">
      <button type="button" className="secondary-button" onClick={close}>
        Vazgeç
      </button>
      {children}
    </div>
  );
}

/**
 * A form's fields, which take no edits while `locked`. A field that held the focus (Enter in it
 * submitted the form) drops it as it locks: the focus goes onto the form's submit button, whose
 * next press saves the same change again.
 */
export function DrawerFields({ locked, children }: { locked: boolean; children: ReactNode }) {
  const fields = useRef<HTMLFieldSetElement>(null);
  useEffect(() => {
    const active = document.activeElement;
    // A disabled field may still be the active element until the browser next lets go of it.
    const dropped = !active || active === document.body || fields.current?.contains(active);
    if (locked && dropped) fields.current?.form?.querySelector<HTMLElement>('button[type="submit"]')?.focus();
  }, [locked]);
  return (
    <fieldset ref={fields} className="drawer-fields" disabled={locked}>
      {children}
    </fieldset>
  );
}

interface SubmitButtonProps {
  icon: ReactNode;
  label: string;
  /** True while the save runs: one press makes one change. */
  busy: boolean;
}

export function SubmitButton({ icon, label, busy }: SubmitButtonProps) {
  return (
    <button type="submit" className="primary-button" disabled={busy}>
      {icon}
      {label}
    </button>
  );
}
