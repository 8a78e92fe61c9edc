// The holidays and closed days the date engine skips besides weekends. The
// form adds or changes one; the list deletes without asking. Adding, changing
// and deleting wait for the save, so a failure shows in the form's error line.

import { CalendarDays, Pencil, Plus, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { formatDay } from '../state/days';
import { addHoliday, deleteHoliday, holidaysOf, updateHoliday } from '../state/settingsEdits';
import type { AppState, Holiday } from '../state/types';
import { storedFieldText } from '../shell/drawer';
import { failureText } from '../shell/failureText';
import { CLOSED_FORM, HolidayForm, type HolidayDraft } from './HolidayForm';
import { SettingsIntro } from './SettingsIntro';
import type { BlockProps } from './types';

function HolidayRow({ holiday, edit, remove }: { holiday: Holiday; edit: () => void; remove: () => void }) {
  // A restored list may hold a name or day that is no text (an object would stop the
  // whole page, and with it the restore of another backup, from drawing).
  const name = storedFieldText(holiday.name);
  const buttonName = name.trim() === '' ? 'Adsız tatil' : name;
  return (
    <li>
      <span>{formatDay(storedFieldText(holiday.date), { day: '2-digit', month: 'long' })}</span>
      <strong>{name}</strong>
      <small>{holiday.kind === 'official' ? 'Resmî tatil' : 'Özel gün'}</small>
      <div className="holiday-actions">
        <button type="button" aria-label={`${buttonName} kaydını düzenle`} onClick={edit}>
          <Pencil size={15} />
        </button>
        <button type="button" aria-label={`${buttonName} kaydını sil`} onClick={remove}>
          <Trash2 size={15} />
        </button>
      </div>
    </li>
  );
}

/** The form's fields that made a change. */
const sameHoliday = (a: HolidayDraft, b: HolidayDraft) => a.id === b.id && a.date === b.date && a.name === b.name && a.kind === b.kind;

export function HolidayBlock({ state, updateState }: BlockProps) {
  const [draft, setDraft] = useState<HolidayDraft>(CLOSED_FORM);
  // The state a submission showed whose save failed, with the form that made it.
  const [unsaved, setUnsaved] = useState<{ state: AppState; draft: HolidayDraft }>();
  const holidays = holidaysOf(state);
  const change = (fields: Partial<HolidayDraft>) => setDraft((shown) => ({ ...shown, ...fields }));

  function edit(id: string) {
    const holiday = holidays.find((h) => h.id === id);
    // A restored list may hold a name or day that is no text: the form's fields hold texts.
    if (holiday) {
      setDraft({ open: true, id, date: storedFieldText(holiday.date), name: storedFieldText(holiday.name), kind: holiday.kind, error: '' });
    }
  }

  async function submit() {
    const { id, date, name, kind } = draft;
    let next: AppState;
    // After a failed save the change is shown already, unsaved: made again on
    // that state, an added day would be refused as already listed and nothing
    // would be saved. The same form pressed again saves the same state again.
    const retry = unsaved && unsaved.state === state && sameHoliday(unsaved.draft, draft);
    try {
      next = retry ? state : id ? updateHoliday(state, { id, date, name, kind }) : addHoliday(state, { date, name, kind });
    } catch (failure) {
      change({ error: failureText(failure, 'Tatil kaydedilemedi.') });
      return;
    }
    try {
      await updateState(next, id ? 'Tatil kaydı güncellendi.' : 'Kapalı gün tarih motoruna eklendi.');
      setUnsaved(undefined);
      setDraft(CLOSED_FORM);
    } catch (failure) {
      setUnsaved({ state: next, draft });
      change({ error: failureText(failure, 'Tatil kaydedilemedi.') });
    }
  }

  async function remove(id: string) {
    try {
      await updateState(deleteHoliday(state, id), 'Tatil kaydı silindi.');
      setDraft((shown) => (shown.id === id ? CLOSED_FORM : shown));
    } catch (failure) {
      change({ error: failureText(failure, 'Tatil silinemedi.') });
    }
  }

  return (
    <section className="settings-block">
      <SettingsIntro
        icon={CalendarDays}
        title="Tatil ve kapalı günler"
        text="Tarih motoru hafta sonlarına ek olarak bu günleri iş günü saymaz."
      />
      <div className="holiday-panel">
        <div className="holiday-toolbar">
          <span>{holidays.length} kayıt</span>
          <button type="button" className="secondary-button" onClick={() => setDraft({ ...CLOSED_FORM, open: true })}>
            <Plus size={16} />
            Kapalı gün ekle
          </button>
        </div>
        {draft.open && <HolidayForm draft={draft} change={change} submit={submit} cancel={() => setDraft(CLOSED_FORM)} />}
        <ul className="holiday-list">
          {holidays.map((holiday) => (
            <HolidayRow key={holiday.id} holiday={holiday} edit={() => edit(holiday.id)} remove={() => remove(holiday.id)} />
          ))}
        </ul>
      </div>
    </section>
  );
}
