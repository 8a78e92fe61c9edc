import { FileSpreadsheet, LoaderCircle, ShieldCheck, Upload } from 'lucide-react';
import { useRef, type ChangeEvent } from 'react';
import { useFocusLanding } from '../shell/modalLayer';

const ACCEPTED = '.xlsx,application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

interface FileStepProps {
  reading: boolean;
  error: string;
  pick: (file: File) => void;
}

/** The first step: one button that opens the web view's own file chooser, and the reading failure. */
export function FileStep({ reading, error, pick }: FileStepProps) {
  const input = useRef<HTMLInputElement>(null);
  const step = useRef<HTMLDivElement>(null);
  // The button is off while a file is read, which takes the focus off it.
  useFocusLanding(step, reading);
  const picked = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Emptied so that the same file can be picked again after "Başka dosya seç".
    event.target.value = '';
    if (file) pick(file);
  };
  return (
    <div ref={step} className="file-drop">
      <div className="file-drop-icon">
        <FileSpreadsheet size={30} aria-hidden="true" />
      </div>
      <h3>Sipariş Listesi.xlsx dosyasını seçin</h3>
      <p>
        İlk sürüm, örnek dosyadaki <b>sayfa</b> çalışma sayfasını ve <b>Genel Toplam</b> alanını destekler.
      </p>
      <button type="button" className="primary-button" disabled={reading} onClick={() => input.current?.click()}>
        {reading ? <LoaderCircle size={17} className="spin" aria-hidden="true" /> : <Upload size={17} aria-hidden="true" />}
        {reading ? 'Dosya okunuyor' : 'Excel dosyası seç'}
      </button>
      <input ref={input} type="file" accept={ACCEPTED} hidden tabIndex={-1} aria-label="Excel dosyası" onChange={picked} />
      {error && (
        <div className="import-error" role="alert">
          {error}
        </div>
      )}
      <div className="privacy-note">
        <ShieldCheck size={16} aria-hidden="true" />
        Müşteri adı, TC kimlik, vergi ve adres bilgileri okunmaz veya saklanmaz.
      </div>
    </div>
  );
}
