import { useEffect } from 'react';
import { formatMoney } from '../engine';
import type { AppState } from '../state/types';
import { afterNextFrame } from './afterNextFrame';
import { LoadRecovery, type RecoveryStore } from './LoadRecovery';

/** Shown from mount until the store has given the state. */
export function LoadingScreen() {
  // The first money figure has WebKit read the locale's number data, 10 to 20 ms.
  // Done once this screen is drawn, while the stored state is on its way,
  // rather than in the dashboard's first frame.
  useEffect(() => afterNextFrame(() => void formatMoney(0, 'TRY')), []);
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
