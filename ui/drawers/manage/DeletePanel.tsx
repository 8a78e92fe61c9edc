import { Check, Trash2, TriangleAlert } from 'lucide-react';
import { deleteRecord } from '../../engine';
import { DrawerActions, FormError } from '../../shell/drawer';
import type { ManageTarget } from '../../shell/manageTarget';
import type { PanelProps } from './panelProps';
import { subjectOf } from './recordsInPlay';

/** What goes, and the button that does it, for each kind of deletion. */
function deletion(target: ManageTarget): { text: string; button: string } {
  if (target.kind === 'card' && target.statementId !== undefined) {
    return {
      text: 'Yalnızca seçilen ekstre ve bu dönemin ödeme geçmişi silinecek. Kart ve diğer dönemler korunacak.',
      button: 'Yalnızca bu dönemi sil',
    };
  }
  if (target.kind === 'card') return { text: 'Bu karta bağlı ekstre ve ödeme geçmişi de silinecek.', button: 'Kartı ve ekstresini sil' };
  if (target.kind === 'dealer') {
    return { text: 'Bu borca bağlı ödeme geçmişi de silinecek. Bayi kaydı korunacak.', button: 'Borcu sil' };
  }
  return { text: 'Bu beklenen tahsilat kalıcı olarak silinecek. Pazaryeri kaydı korunacak.', button: 'Tahsilat kaydını sil' };
}

/** The confirmation: nothing is deleted before its button is pressed. */
export function DeletePanel({ records, target, submission, close }: PanelProps) {
  const { text, button } = deletion(target);
  const remove = () => {
    const ref = { kind: target.kind, id: target.id, ...(target.statementId === undefined ? {} : { statementId: target.statementId }) };
    void submission.submit((shown) => deleteRecord(shown, ref), { success: 'Finans kaydı silindi.', fallback: 'Kayıt silinemedi.' });
  };
  return (
    <div className="delete-record-panel">
      <span className="delete-record-icon">
        <TriangleAlert size={24} />
      </span>
      <h3>{subjectOf(records)} silinsin mi?</h3>
      <p>{text}</p>
      <div className="record-safety">
        <Check size={17} />
        Diğer finans kayıtları bu işlemden etkilenmez.
      </div>
      <FormError text={submission.error} />
      <DrawerActions close={close}>
        <button type="button" className="danger-button" disabled={submission.busy} onClick={remove}>
          <Trash2 size={17} />
          {button}
        </button>
      </DrawerActions>
    </div>
  );
}
