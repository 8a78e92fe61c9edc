import { useEffect, useRef } from 'react';
import { Field, FormError } from '../shell/drawer';
import { useFocusReturn } from '../shell/focusReturn';
import type { HolidayKind } from '../state/types';

/** What the holiday form holds; `id` names the holiday being changed, none while adding. */
export interface HolidayDraft {
  open: boolean;
  id?: string;
  date: string;
  name: string;
  kind: HolidayKind;
  error: string;
}

export const CLOSED_FORM: HolidayDraft = { open: false, date: '', name: '', kind: 'custom', error: '' };

interface FormProps {
  draft: HolidayDraft;
  change: (fields: Partial<HolidayDraft>) => void;
  submit: () => void;
  cancel: () => void;
}

export function HolidayForm({ draft, change, submit, cancel }: FormProps) {
  useFocusReturn();
  // The form opens above the list: a day's edit button is far below it in the tab order, so the
  // focus moves onto the form's day each time it opens or turns to another holiday.
  const day = useRef<HTMLInputElement>(null);
  useEffect(() => day.current?.focus(), [draft.id]);
  return (
    <form
      className="holiday-form"
      onSubmit={(event) => {
        event.preventDefault();
        submit();
      }}
    >
      <div className="form-grid form-grid--two">
        <Field caption="Tarih">
          <input ref={day} type="date" required value={draft.date} onChange={(event) => change({ date: event.target.value })} />
        </Field>
        <Field caption="Tür">
          <select value={draft.kind} onChange={(event) => change({ kind: event.target.value as HolidayKind })}>
            <option value="custom">Özel kapalı gün</option>
            <option value="official">Resmî tatil</option>
          </select>
        </Field>
        <Field caption="Tatil / kapalı gün adı" className="form-grid-span">
          <input type="text" required maxLength={100} value={draft.name} onChange={(event) => change({ name: event.target.value })} />
        </Field>
      </div>
      <FormError text={draft.error} />
      <div>
        <button type="button" className="secondary-button" onClick={cancel}>
          Vazgeç
        </button>
        <button type="submit" className="primary-button">
          {draft.id ? 'Değişiklikleri kaydet' : 'Günü ekle'}
        </button>
      </div>
    </form>
  );
}
