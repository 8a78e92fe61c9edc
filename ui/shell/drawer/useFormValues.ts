import { useCallback, useState } from 'react';

/** A setter for one form value: `set('amount')(text)`. */
export type SetValue<T> = <K extends keyof T>(key: K) => (value: T[K]) => void;

/**
 * A drawer's form values: set once when the drawer is shown, then changed
 * only by the user. Closing the drawer discards them.
 */
export function useFormValues<T extends object>(initial: () => T) {
  const [values, setValues] = useState(initial);
  const set: SetValue<T> = useCallback((key) => (value) => setValues((now) => ({ ...now, [key]: value })), []);
  return [values, set] as const;
}

/**
 * The values a form shows, and what to call as it is submitted. Its fields
 * stay open while a save is on its way; once that save has failed they are
 * locked, and a further press stores the change already made. They then show
 * the values that change was made from: a correction typed while the save ran
 * would otherwise stay in sight, locked, though it is stored nowhere.
 */
export function useValuesOfChange<T extends object>(values: T, locked: boolean) {
  const [sent, setSent] = useState<T>();
  const submitting = () => {
    if (!locked) setSent(values);
  };
  return [locked && sent ? sent : values, submitting] as const;
}
