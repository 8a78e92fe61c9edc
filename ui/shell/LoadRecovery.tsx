// The way out of a stored payload that will not load: restore a backup in its
// place. The stored text is first written, exactly as it is, to a file the
// user picks; only then can a backup be chosen, checked and, after the user
// confirmed what it holds, stored over it. Declining or failing at any step
// replaces nothing, so the unreadable data is never lost without a copy.

import { useRef, useState, type ChangeEvent } from 'react';
import { openBackupFile, readPickedFile, safetyCopyFileName, saveBackupFile } from '../state/backupFiles';
import { todayIso } from '../state/days';
import { isDesktopShell, type StateStore } from '../state/stores';
import type { AppState, PickedBackupFile } from '../state/types';
import { FormError } from './drawer';
import { failureText } from './failureText';
import { InlineConfirm } from './InlineConfirm';

export type RecoveryStore = Pick<StateStore, 'rawStoredText' | 'importJson' | 'save'>;

interface RecoveryProps {
  store: RecoveryStore;
  /** Shows the restored payload, once it is stored. */
  recover: (state: AppState) => void;
}

const COPY_DECLINED = 'Kayıtlı verilerin kopyası kaydedilmediği için geri yükleme iptal edildi. Hiçbir şey değiştirilmedi.';

interface Pending {
  name: string;
  state: AppState;
}

/** What the backup holds, in the words of the pages. */
function contents({ cards, dealerDebts, receivables, holidays }: AppState): string {
  const count = (list: unknown) => (Array.isArray(list) ? list.length : 0);
  return `${count(cards)} kart, ${count(dealerDebts)} bayi borcu, ${count(receivables)} pazaryeri alacağı, ${count(holidays)} tatil günü`;
}

export function LoadRecovery({ store, recover }: RecoveryProps) {
  const [copied, setCopied] = useState(false);
  const [pending, setPending] = useState<Pending>();
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);
  const fileButton = useRef<HTMLButtonElement>(null);

  /** Runs one step at a time; its failure is shown and changes nothing. */
  async function step(work: () => Promise<void>, fallback: string) {
    if (busy) return;
    setError('');
    setBusy(true);
    try {
      await work();
    } catch (failure) {
      setError(failureText(failure, fallback));
    } finally {
      setBusy(false);
    }
  }

  const keepStoredText = () =>
    step(async () => {
      const text = await store.rawStoredText();
      if (text !== undefined && !(await saveBackupFile(text, safetyCopyFileName(todayIso())))) {
        setError(COPY_DECLINED);
        return;
      }
      setCopied(true);
    }, 'Kayıtlı veriler dosyaya yazılamadı. Hiçbir şey değiştirilmedi.');

  function check(file: PickedBackupFile) {
    setPending(undefined);
    try {
      setPending({ name: file.name, state: store.importJson(file.content) });
    } catch (failure) {
      setError(failureText(failure, 'Yedek dosyası doğrulanamadı.'));
    }
  }

  const pickBackup = () => {
    if (!isDesktopShell()) return chooser.current?.click();
    return step(async () => {
      const file = await openBackupFile();
      if (file) check(file);
    }, 'Yedek dosyası açılamadı.');
  };

  const onChosen = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (file) void step(async () => check(await readPickedFile(file)), 'Yedek dosyası açılamadı.');
  };

  const restore = (chosen: Pending) =>
    step(async () => {
      await store.save(chosen.state);
      recover(chosen.state);
    }, 'Yedek geri yüklenemedi.');

  return (
    <div className="load-recovery">
      {!copied ? (
        <>
          <p>Bir yedekten geri yükleyebilirsiniz. Önce kayıtlı verilerin olduğu gibi bir kopyasını kaydetmeniz istenecek.</p>
          <button type="button" className="primary-button" onClick={keepStoredText} disabled={busy}>
            Yedekten geri yükle
          </button>
        </>
      ) : (
        <>
          <p>Kayıtlı verilerin kopyası kaydedildi. Şimdi geri yüklenecek yedek dosyasını seçin.</p>
          <button ref={fileButton} type="button" className="primary-button" onClick={pickBackup} disabled={busy}>
            Yedek dosyası seç
          </button>
          <input ref={chooser} type="file" accept="application/json,.json" hidden onChange={onChosen} />
        </>
      )}
      <FormError text={error} />
      {pending && (
        // The file button is off while the chosen file is read: the focus goes back there.
        <InlineConfirm
          className="restore-confirm"
          confirmLabel="Geri yüklemeyi onayla"
          heading="Kayıtlı verilerin yerine bu yedek yüklenecek."
          busy={busy}
          cancel={() => setPending(undefined)}
          confirm={() => restore(pending)}
          returnTo={fileButton}
        >
          <b>{pending.name}</b>: {contents(pending.state)}.
        </InlineConfirm>
      )}
    </div>
  );
}
