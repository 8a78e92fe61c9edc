import { ArrowUpRight, Download, X } from 'lucide-react';
import type { UpdateInfo } from './updateCheck';

interface NoticeProps {
  info: UpdateInfo;
  onDownload: () => void;
  onDismiss: () => void;
}

const DEFAULT_NOTES = 'Yeni sürümü indirip mevcut kurulumun üzerine güvenle yükleyebilirsiniz.';

/** The banner of a newer version. The notes come from the server and are shown as plain text. */
export function UpdateNotice({ info, onDownload, onDismiss }: NoticeProps) {
  return (
    <section className="update-notice" role="status" aria-label="Yeni sürüm hazır">
      <div className="update-notice__icon">
        <Download size={19} />
      </div>
      <div className="update-notice__copy">
        <strong>Pelvar {info.version} hazır</strong>
        <span>{info.notes || DEFAULT_NOTES}</span>
      </div>
      <button type="button" className="update-notice__action" onClick={onDownload}>
        Güncellemeyi indir <ArrowUpRight size={16} />
      </button>
      <button type="button" className="update-notice__dismiss" aria-label="Güncelleme bildirimini kapat" onClick={onDismiss}>
        <X size={17} />
      </button>
    </section>
  );
}
