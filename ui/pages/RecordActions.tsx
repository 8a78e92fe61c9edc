// The icon buttons through which a page hands a record to the root's `manage`,
// which opens the manage drawer. They change nothing themselves and ask for no
// confirmation: the drawer does that.

import { HandCoins, Pencil, Receipt, Trash2 } from 'lucide-react';
import type { ReactNode } from 'react';
import type { RecordKind } from '../engine';
import type { ManageTarget } from '../shell/manageTarget';

export type Manage = (target: ManageTarget) => void;

interface KindLabels {
  edit: string;
  payment: string;
  delete: string;
}

const CARD_LABELS: KindLabels = { edit: ' kaydını düzenle', payment: ' için ödeme ekle', delete: ' kaydını sil' };
const DEALER_LABELS: KindLabels = { edit: ' borcunu düzenle', payment: ' için ödeme ekle', delete: ' borcunu sil' };
const RECEIVABLE_LABELS: KindLabels = {
  edit: ' tahsilatını düzenle',
  payment: ' için tahsilat ekle',
  delete: ' tahsilatını sil',
};

/** The accessible labels' endings; any kind other than card or dealer reads as a receivable. */
function labelsOf(kind: RecordKind): KindLabels {
  if (kind === 'card') return CARD_LABELS;
  if (kind === 'dealer') return DEALER_LABELS;
  return RECEIVABLE_LABELS;
}

interface ActionButtonProps {
  label: string;
  title: string;
  danger?: boolean;
  onClick: () => void;
  children: ReactNode;
}

function ActionButton({ label, title, danger = false, onClick, children }: ActionButtonProps) {
  return (
    <button
      type="button"
      className={danger ? 'record-action--danger' : undefined}
      aria-label={label}
      title={title}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

export interface RecordActionsProps {
  kind: RecordKind;
  id: string;
  /** The card's, dealer's or marketplace's name, which the buttons' accessible labels carry. */
  subject: string;
  manage: Manage;
  canPay?: boolean;
  /** Cards only: the newest statement, which the "delete the current period" button removes. */
  currentStatementId?: string;
}

export function RecordActions({ kind, id, subject, manage, canPay = true, currentStatementId }: RecordActionsProps) {
  const labels = labelsOf(kind);
  return (
    <div className="record-actions">
      <ActionButton label={subject + labels.edit} title="Düzenle" onClick={() => manage({ mode: 'edit', kind, id })}>
        <Pencil size={15} />
      </ActionButton>
      {canPay && (
        <ActionButton
          label={subject + labels.payment}
          title={kind === 'receivable' ? 'Tahsilat ekle' : 'Ödeme ekle'}
          onClick={() => manage({ mode: 'payment', kind, id })}
        >
          <HandCoins size={16} />
        </ActionButton>
      )}
      {kind === 'card' && currentStatementId !== undefined && (
        <ActionButton
          label={`${subject} güncel dönemini sil`}
          title="Güncel dönemi sil"
          danger
          onClick={() => manage({ mode: 'delete', kind: 'card', id, statementId: currentStatementId })}
        >
          <Receipt size={15} />
        </ActionButton>
      )}
      <ActionButton label={subject + labels.delete} title="Sil" danger onClick={() => manage({ mode: 'delete', kind, id })}>
        <Trash2 size={15} />
      </ActionButton>
    </div>
  );
}

export interface StatementActionsProps {
  cardId: string;
  statementId: string;
  subject: string;
  /** The statement's month as its history row shows it, e.g. "Mayıs 2026". */
  period: string;
  manage: Manage;
}

/** The actions of one older statement of a card, in its history row. */
export function StatementActions({ cardId, statementId, subject, period, manage }: StatementActionsProps) {
  const named = `${subject} ${period}`;
  const target = { kind: 'card' as const, id: cardId, statementId };
  return (
    <div className="record-actions statement-actions">
      <ActionButton label={`${named} dönemini düzenle`} title="Dönemi düzenle" onClick={() => manage({ mode: 'edit', ...target })}>
        <Pencil size={15} />
      </ActionButton>
      <ActionButton
        label={`${named} dönemi için ödeme ekle`}
        title="Ödeme ekle"
        onClick={() => manage({ mode: 'payment', ...target })}
      >
        <HandCoins size={16} />
      </ActionButton>
      <ActionButton label={`${named} dönemini sil`} title="Dönemi sil" danger onClick={() => manage({ mode: 'delete', ...target })}>
        <Trash2 size={15} />
      </ActionButton>
    </div>
  );
}
