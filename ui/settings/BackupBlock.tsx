// Backup and restore of the whole payload. A restore replaces everything, so
// it is guarded three times: the file must decode, the user confirms, and a
// safety copy of the current data must be saved first. A declined safety
// copy cancels the restore.

import { Database, Download, Upload } from 'lucide-react';
import { useRef, useState, type ChangeEvent } from 'react';
import { backupFileName, openBackupFile, readPickedFile, safetyCopyFileName, saveBackupFile } from '../state/backupFiles';
import { todayIso } from '../state/days';
import type { StateStore } from '../state/stores';
import { isDesktopShell } from '../state/stores';
import type { AppState, PickedBackupFile } from '../state/types';
import { FormError } from '../shell/drawer';
import { failureText } from '../shell/failureText';
import { InlineConfirm } from '../shell/InlineConfirm';
import { SettingsIntro } from './SettingsIntro';
import type { BlockProps } from './types';

export type BackupCodec = Pick<StateStore, 'exportJson' | 'importJson'>;

const SAFETY_COPY_DECLINED = 'Güvenlik yedeği kaydedilmediği için geri yükleme iptal edildi.';

interface PendingRestore {
  name: string;
  state: AppState;
  /**
   * The safety copy of the data this restore replaces is saved. After a failed
   * save the restored state is the one shown, so a copy taken on the next
   * attempt would hold the backup instead, and under the same suggested name
   * could take the place of the one true copy: the next attempt only saves.
   */
  safetyCopied?: boolean;
}

export function BackupBlock({ state, updateState, codec }: BlockProps & { codec: BackupCodec }) {
  const [pending, showPending] = useState<PendingRestore>();
  // The restore pending at this moment, also while a confirmed one waits for its safety copy:
  // the user may drop it or pick another file meanwhile, and that restore must not go on.
  const pendingNow = useRef<PendingRestore>(undefined);
  const setPending = (next: PendingRestore | undefined) => {
    pendingNow.current = next;
    showPending(next);
  };
  const [error, setError] = useState('');
  // While a restore runs its dialogs, a second press must not start another.
  const [busy, setBusy] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);

  async function makeBackup() {
    setError('');
    try {
      await saveBackupFile(codec.exportJson(state), backupFileName(todayIso()));
    } catch (failure) {
      setError(failureText(failure, 'Yedek kaydedilemedi.'));
    }
  }

  function validate(file: PickedBackupFile) {
    setError('');
    try {
      setPending({ name: file.name, state: codec.importJson(file.content) });
    } catch (failure) {
      setPending(undefined);
      setError(failureText(failure, 'Yedek dosyası doğrulanamadı.'));
    }
  }

  async function pickBackup() {
    if (!isDesktopShell()) {
      chooser.current?.click();
      return;
    }
    try {
      const file = await openBackupFile();
      if (file) validate(file);
    } catch (failure) {
      setError(failureText(failure, 'Yedek dosyası açılamadı.'));
    }
  }

  async function onChosen(event: ChangeEvent<HTMLInputElement>) {
    const file = event.target.files?.[0];
    // Emptied every time, so that choosing the same file again is noticed.
    event.target.value = '';
    if (!file) return;
    try {
      validate(await readPickedFile(file));
    } catch (failure) {
      setError(failureText(failure, 'Yedek dosyası açılamadı.'));
    }
  }

  async function confirmRestore() {
    if (!pending || busy) return;
    setError('');
    setBusy(true);
    try {
      let restoring = pending;
      if (!restoring.safetyCopied) {
        const saved = await saveBackupFile(codec.exportJson(state), safetyCopyFileName(todayIso()));
        if (pendingNow.current !== restoring) return;
        if (!saved) {
          setError(SAFETY_COPY_DECLINED);
          return;
        }
        restoring = { ...restoring, safetyCopied: true };
        setPending(restoring);
      }
      await updateState(restoring.state, 'Yedek başarıyla geri yüklendi. Önceki verinin güvenlik kopyası oluşturuldu.');
      if (pendingNow.current === restoring) setPending(undefined);
    } catch (failure) {
      setError(failureText(failure, 'Yedek geri yüklenemedi.'));
    } finally {
      setBusy(false);
    }
  }

  return (
    <section className="settings-block backup-block">
      <SettingsIntro
        icon={Database}
        title="Yedekleme ve geri yükleme"
        text="Veriler bu cihazda tutulur. Düzenli olarak farklı bir klasöre yedek alın."
      />
      <div className="backup-panel">
        <div className="backup-actions">
          <button type="button" className="secondary-button" onClick={makeBackup}>
            <Download size={17} />
            Yedek oluştur
          </button>
          <button type="button" className="secondary-button" onClick={pickBackup}>
            <Upload size={17} />
            Yedekten dön
          </button>
          <input ref={chooser} type="file" accept="application/json,.json" hidden onChange={onChosen} />
        </div>
        <FormError text={error} />
        {pending && (
          <InlineConfirm
            className="restore-confirm"
            confirmLabel="Geri yüklemeyi onayla"
            heading="Mevcut verilerin üzerine yazılacak."
            cancel={() => setPending(undefined)}
            confirm={confirmRestore}
            busy={busy}
          >
            <b>{pending.name}</b> doğrulandı. Devam etmeden önce mevcut veriniz için ayrıca bir güvenlik yedeği kaydetmeniz istenecek.
          </InlineConfirm>
        )}
      </div>
    </section>
  );
}
