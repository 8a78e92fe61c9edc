import { useCallback, useState } from 'react';

/**
 * A drawer's form values: set once when the drawer is shown, then changed
 * only by the user. Closing the drawer discards them.
 */
export function useFormValues<T extends object>(initial: () => T) {
  const [values, setValues] = useState(initial);
  const set = useCallback(<K extends keyof T>(key: K) => (value: T[K]) => setValues((now) => ({ ...now, [key]: value })), []);
  return [values, set, setValues] as const;
}
