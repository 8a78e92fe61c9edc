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
