import { Save } from 'lucide-react';
import type { FormEvent, ReactNode } from 'react';
import { editRecord, type RecordEdit } from '../../engine';
import { DrawerActions, DrawerFields, FormError, SubmitButton } from '../../shell/drawer';
import { EDIT_TEXTS, type PanelProps } from './panelProps';

interface EditFormProps extends Pick<PanelProps, 'submission' | 'close'> {
  /** Reads the form's texts into the edit; called once per press of the save button. */
  edit: () => RecordEdit;
  /** Keeps the texts the edit is read from, which the form shows again should its save fail. */
  submitting: () => void;
  children: ReactNode;
}

/** An edit panel's form: its fields, the error line and the save row. */
export function EditForm({ submission, close, edit, submitting, children }: EditFormProps) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    submitting();
    const change = edit();
    void submission.submit((shown) => editRecord(shown, change), EDIT_TEXTS);
  };

  return (
    <form onSubmit={submit}>
      <DrawerFields locked={submission.locked}>{children}</DrawerFields>
      <FormError text={submission.error} />
      <DrawerActions close={close}>
        <SubmitButton icon={<Save size={17} />} label="Değişiklikleri kaydet" busy={submission.busy} />
      </DrawerActions>
    </form>
  );
}
