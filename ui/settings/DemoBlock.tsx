// The guided tour's restart and the demo records: cleared after an inline
// confirmation, recreated at once. The user's own and imported records are
// never touched by either.

import { ShieldCheck } from 'lucide-react';
import { useState } from 'react';
import { clearDemoData, hasDemoData, restoreDemoData } from '../state/demoData';
import { withOnboardingCompleted } from '../state/preferences';
import { InlineConfirm } from '../shell/InlineConfirm';
import { SettingsIntro } from './SettingsIntro';
import { ignoreFailure, type BlockProps } from './types';

export function DemoBlock({ state, updateState }: BlockProps) {
  const [confirming, setConfirming] = useState(false);
  const active = hasDemoData(state);

  const restartTour = () => void updateState(withOnboardingCompleted(state, false)).catch(ignoreFailure);
  const clear = () => {
    updateState(clearDemoData(state), 'Örnek veriler temizlendi. Kendi kayıtlarınız korundu.').catch(ignoreFailure);
    setConfirming(false);
  };
  const recreate = () => void updateState(restoreDemoData(state), 'Örnek veriler yeniden oluşturuldu.').catch(ignoreFailure);

  return (
    <section className="settings-block demo-settings">
      <SettingsIntro
        icon={ShieldCheck}
        title="Başlangıç rehberi ve örnek veriler"
        text="Örnek kayıtlar uygulamanın finans mantığını göstermek içindir. Kendi kayıtlarınızdan ayrı tutulur."
      />
      <div className="demo-controls">
        <div className={active ? 'demo-status demo-status--active' : 'demo-status'}>
          <span aria-hidden="true" />
          <div>
            <strong>{active ? 'Örnek veriler açık' : 'Örnek veriler temizlendi'}</strong>
            <small>Kullanıcı ve Excel kayıtları bu işlemden etkilenmez.</small>
          </div>
        </div>
        <div className="backup-actions">
          <button type="button" className="secondary-button" onClick={restartTour}>
            Rehberi yeniden başlat
          </button>
          {active ? (
            <button type="button" className="secondary-button" onClick={() => setConfirming(true)}>
              Örnek verileri temizle
            </button>
          ) : (
            <button type="button" className="secondary-button" onClick={recreate}>
              Örnek verileri yeniden oluştur
            </button>
          )}
        </div>
        {confirming && (
          <InlineConfirm heading="Yalnızca örnek kayıtlar silinecek." confirmLabel="Örnek verileri sil" cancel={() => setConfirming(false)} confirm={clear}>
            Kendi eklediğiniz ve Excel'den aktardığınız kayıtlar korunacak.
          </InlineConfirm>
        )}
      </div>
    </section>
  );
}
