import { DrawerFrame, DrawerHeading, useSubmission, type SaveState } from '../shell/drawer';
import type { ManageTarget } from '../shell/manageTarget';
import type { AppState } from '../state/types';
import { DeletePanel } from './manage/DeletePanel';
import { EditCardForm } from './manage/EditCardForm';
import { EditDealerForm } from './manage/EditDealerForm';
import { EditReceivableForm } from './manage/EditReceivableForm';
import type { PanelProps } from './manage/panelProps';
import { PaymentForm } from './manage/PaymentForm';
import { findRecordsInPlay, manageTitle, subjectOf } from './manage/recordsInPlay';

interface ManageRecordDrawerProps {
  state: AppState;
  target: ManageTarget;
  close: () => void;
  save: SaveState;
}

const targetKey = (target: ManageTarget) => [target.mode, target.kind, target.id, target.statementId ?? ''].join('\u0000');

/** Edits, pays or deletes the record a page handed over; another target always starts a fresh form. */
export function ManageRecordDrawer(props: ManageRecordDrawerProps) {
  return <ManagePanel key={targetKey(props.target)} {...props} />;
}

/**
 * The statement a card form was filled from. Its save having failed, that is
 * the one in play before the unsaved change, which may have made another
 * statement the newest: the locked form keeps the figures it sent.
 */
function formStatementId({ records, target, submission }: PanelProps<'card'>): string {
  const before = submission.stateBeforeFailedSave;
  const filledFrom = (before && findRecordsInPlay(before, target)) ?? records;
  return (filledFrom.kind === 'card' && filledFrom.statement?.id) || '';
}

function PanelOf({ state, ...panel }: PanelProps & { state: AppState }) {
  const { records } = panel;
  if (panel.target.mode === 'payment') return <PaymentForm {...panel} />;
  if (panel.target.mode === 'delete') return <DeletePanel {...panel} />;
  // The form holds the figures of the statement it was filled from. Should
  // another statement become the one in play (an undo from the toast took the
  // newest away), the form starts afresh from it rather than writing the old
  // figures over a different statement.
  if (records.kind === 'card') {
    const cardPanel = { ...panel, records };
    return <EditCardForm key={formStatementId(cardPanel)} {...cardPanel} />;
  }
  if (records.kind === 'dealer') return <EditDealerForm {...panel} records={records} state={state} />;
  return <EditReceivableForm {...panel} records={records} />;
}

function ManagePanel({ state, target, close, save }: ManageRecordDrawerProps) {
  const submission = useSubmission({ state, save, close });
  // A deletion whose save failed has already taken the record off the state
  // shown; the panel keeps showing it from before, with the failure.
  const before = submission.stateBeforeFailedSave;
  const records = findRecordsInPlay(state, target) ?? (before && findRecordsInPlay(before, target));
  if (!records) return null;
  const title = manageTitle(target);
  return (
    <DrawerFrame className="record-drawer" label={title} close={close}>
      <DrawerHeading eyebrow="FİNANS KAYDI" title={title} close={close}>
        <small>{subjectOf(records)}</small>
      </DrawerHeading>
      <PanelOf state={state} records={records} target={target} submission={submission} close={close} />
    </DrawerFrame>
  );
}
