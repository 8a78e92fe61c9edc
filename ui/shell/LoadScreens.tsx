import { LoadRecovery, type RecoveryStore } from './LoadRecovery';
import type { AppState } from '../state/types';

/** Shown from mount until the store has given the state. */
export function LoadingScreen() {
  return (
    <div className="loading-screen" role="status">
      <span className="brand-mark">PV</span>
      <span>Yerel veriler hazırlanıyor…</span>
    </div>
  );
}

interface LoadErrorProps {
  message: string;
  store: RecoveryStore;
  recover: (state: AppState) => void;
}

/**
 * The store could not give a state: its message says why. Nothing is saved
 * from here on, unless the user restores a backup in the stored data's place.
 */
export function LoadError({ message, store, recover }: LoadErrorProps) {
  return (
    <div className="loading-screen load-error">
      <span className="brand-mark">PV</span>
      <div role="alert">
        <strong>Kayıtlı veriler yüklenemedi.</strong>
        <p>{message}</p>
      </div>
      <LoadRecovery store={store} recover={recover} />
    </div>
  );
}
