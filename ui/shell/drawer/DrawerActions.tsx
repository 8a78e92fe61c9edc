import type { ReactNode } from 'react';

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

/** A form's fields, which take no edits while `locked`. */
export function DrawerFields({ locked, children }: { locked: boolean; children: ReactNode }) {
  return (
    <fieldset className="drawer-fields" disabled={locked}>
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
