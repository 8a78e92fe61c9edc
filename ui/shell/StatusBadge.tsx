import type { PaymentStatus } from '../engine';
import { STATUS_LABELS } from './statusLabels';

export function StatusBadge({ status }: { status: PaymentStatus }) {
  return <span className={`status status--${status}`}>{STATUS_LABELS[status]}</span>;
}
