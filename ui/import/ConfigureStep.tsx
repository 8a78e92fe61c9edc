import { ArrowRight, ChevronLeft } from 'lucide-react';
import { useRef, type ReactNode } from 'react';
import { formatMoney } from '../engine';
import { useFocusLanding } from '../shell/modalLayer';
import type { AppState } from '../state/types';
import type { ImportMapping, ImportRules } from './applyOrderImport';
import { chooseMarketplace, waitingDaysOf, type Channel, type ImportFigures } from './importRules';
import { MappingRow } from './MappingRow';
import type { ParseResult } from './orderRows';
import { PreviewTable } from './PreviewTable';

interface ConfigureStepProps {
  state: AppState;
  parsed: ParseResult;
  /** The file's channels, worked out once per file by the drawer. */
  channels: readonly Channel[];
  fileName: string;
  rules: ImportRules;
  figures: ImportFigures;
  setRule: (key: string, rule: ImportMapping) => void;
  applying: boolean;
  back: () => void;
  apply: () => void;
}

function SectionTitle({ mark, title, line, count }: { mark: string; title: string; line: string; count: string }) {
  return (
    <div className="import-section-title">
      <div>
        <i aria-hidden="true">{mark}</i>
        <div>
          <h3>{title}</h3>
          <p>{line}</p>
        </div>
      </div>
      <small>{count}</small>
    </div>
  );
}

function SummaryCell({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div>
      <span>{label}</span>
      <strong>{children}</strong>
    </div>
  );
}

/** The second step: the file's figures, a rule per channel, the preview and the apply button. */
export function ConfigureStep({ state, parsed, channels, fileName, rules, figures, setRule, applying, back, apply }: ConfigureStepProps) {
  const { orders, issues } = parsed;
  const step = useRef<HTMLDivElement>(null);
  useFocusLanding(step);
  return (
    <div ref={step} className="import-configure">
      <div className="import-summary-strip">
        <SummaryCell label="DOSYA">{fileName}</SummaryCell>
        <SummaryCell label="SİPARİŞ">{orders.length}</SummaryCell>
        <SummaryCell label="TOPLAM">{formatMoney(figures.totalMinor, 'TRY')}</SummaryCell>
        <SummaryCell label="ORTALAMA">{formatMoney(figures.averageMinor, 'TRY')}</SummaryCell>
      </div>

      <section className="mapping-section">
        <SectionTitle
          mark="01"
          title="Pazaryeri ve ödeme kuralları"
          line="Her kanal için tarih başlangıcını bu aktarımda değiştirebilirsiniz."
          count={`${channels.length} kanal`}
        />
        <ul className="mapping-list">
          {channels.map((channel) => {
            const rule = rules.get(channel.key)!;
            const change = (fields: Partial<ImportMapping>) => setRule(channel.key, { ...rule, ...fields });
            return (
              <MappingRow
                key={channel.key}
                channel={channel}
                rule={rule}
                marketplaces={state.marketplaces}
                missingDays={figures.missingDays.get(channel.key) ?? 0}
                chooseMarketplace={(value) => setRule(channel.key, chooseMarketplace(rule, value, channel, state))}
                change={change}
                setWaitingDays={(text) => change({ waitingDays: waitingDaysOf(text) })}
              />
            );
          })}
        </ul>
      </section>

      <section className="preview-section">
        <SectionTitle mark="02" title="Aktarım ön izlemesi" line="Finans planına girecek ilk siparişler." count={`${issues.length} uyarı`} />
        <PreviewTable orders={orders} />
      </section>

      {figures.blockedCount > 0 && (
        <div className="import-warning" role="alert">
          {figures.blockedCount} sipariş için seçilen başlangıç tarihi bulunamadı. Manuel tarih seçerek devam edin.
        </div>
      )}

      <div className="import-actions">
        <button type="button" className="secondary-button" onClick={back}>
          <ChevronLeft size={17} aria-hidden="true" />
          Başka dosya seç
        </button>
        <button type="button" className="primary-button" disabled={figures.blockedCount > 0 || applying} onClick={apply}>
          Tahmini tahsilatları aktar <ArrowRight size={17} aria-hidden="true" />
        </button>
      </div>
    </div>
  );
}
