/** Shown from mount until the store has given the state. */
export function LoadingScreen() {
  return (
    <div className="loading-screen" role="status">
      <span className="brand-mark">PV</span>
      <span>Yerel veriler hazırlanıyor…</span>
    </div>
  );
}

/** The store could not give a state: its message says why. Nothing is saved from here on. */
export function LoadError({ message }: { message: string }) {
  return (
    <div className="loading-screen load-error" role="alert">
      <span className="brand-mark">PV</span>
      <strong>Kayıtlı veriler yüklenemedi.</strong>
      <p>{message}</p>
    </div>
  );
}
