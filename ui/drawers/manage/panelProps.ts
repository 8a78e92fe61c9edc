import type { ManageTarget } from '../../shell/manageTarget';
import type { Submission } from '../../shell/drawer';
import type { RecordsInPlay } from './recordsInPlay';

/** What each panel of the manage drawer gets: its records as shown now, the target, and the drawer's submission. */
export interface PanelProps<K extends RecordsInPlay['kind'] = RecordsInPlay['kind']> {
  records: Extract<RecordsInPlay, { kind: K }>;
  target: ManageTarget;
  submission: Submission;
  close: () => void;
}

export const EDIT_TEXTS = { success: 'Finans kaydı güncellendi.', fallback: 'Kayıt güncellenemedi.' };
