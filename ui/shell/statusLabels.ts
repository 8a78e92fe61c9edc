import type { PaymentStatus } from '../engine';

/** The Turkish label of every payment status, as its badge shows it. */
export const STATUS_LABELS: Record<PaymentStatus, string> = {
  unpaid: 'Bekliyor',
  partial: 'Kısmen ödendi',
  'minimum-paid': 'Asgari ödendi',
  completed: 'Tamamlandı',
  overdue: 'Gecikti',
};
