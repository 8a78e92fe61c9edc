import { Check } from 'lucide-react';
import { useRef } from 'react';
import { formatMoney } from '../engine';
import { Eyebrow } from '../shell/Eyebrow';
import { useFocusLanding } from '../shell/modalLayer';
import type { ImportSummary } from './applyOrderImport';

/** The last step: what the apply added and left out. */
export function CompleteStep({ summary, close }: { summary: ImportSummary; close: () => void }) {
  const step = useRef<HTMLDivElement>(null);
  useFocusLanding(step);
  return (
    <div ref={step} className="import-complete">
      <div className="complete-mark">
        <Check size={34} aria-hidden="true" />
      </div>
      <Eyebrow>AKTARIM TAMAMLANDI</Eyebrow>
      <h3>{summary.importedOrders} sipariş finans planına eklendi</h3>
      <p>Beklenen tahsilatlar pazaryeri ve ödeme tarihine göre gruplandı.</p>
      <dl>
        <div>
          <dt>Toplam beklenen</dt>
          <dd>{formatMoney(summary.totalMinor, 'TRY')}</dd>
        </div>
        <div>
          <dt>Mükerrer atlanan</dt>
          <dd>{summary.duplicateOrders}</dd>
        </div>
        <div>
          <dt>Tarih eksik</dt>
          <dd>{summary.skippedOrders}</dd>
        </div>
      </dl>
      <button type="button" className="primary-button" onClick={close}>
        Pazaryerlerine dön
      </button>
    </div>
  );
}
