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
