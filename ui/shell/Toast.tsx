import { Check, CircleAlert } from 'lucide-react';
import type { ToastMessage } from './updatePath';

interface ToastProps {
  message: ToastMessage;
  /** Offered whenever a previous state is held, whatever the toast says. */
  onUndo?: () => void;
}

export function Toast({ message, onUndo }: ToastProps) {
  const failed = message.kind === 'error';
  return (
    <div className={failed ? 'toast toast--error' : 'toast'} role="status">
      {failed ? <CircleAlert size={18} /> : <Check size={18} />}
      <span>{message.text}</span>
      {onUndo && (
        <button type="button" onClick={onUndo}>
          Geri al
        </button>
      )}
    </div>
  );
}

/**
 * Where the toast shows: a live region kept in the page while the shell is shown, empty between
 * toasts. A screen reader announces what comes into a region it already knows; a region that
 * arrives already holding its text, as the toast itself does, is passed over in silence.
 */
export function ToastSlot({ message, onUndo }: { message: ToastMessage | undefined } & Pick<ToastProps, 'onUndo'>) {
  return <div aria-live="polite">{message && <Toast message={message} onUndo={onUndo} />}</div>;
}
