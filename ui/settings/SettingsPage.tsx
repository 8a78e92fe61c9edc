// The user's own settings and the housekeeping of the local data. Every
// change is a new payload handed to the root's update path; what the page
// holds itself (open forms, a pending restore, error lines) is dropped when
// another page is shown.

import { PageHeading } from '../shell/PageHeading';
import { BackupBlock, type BackupCodec } from './BackupBlock';
import { DemoBlock } from './DemoBlock';
import { HolidayBlock } from './HolidayBlock';
import { RateBlock } from './RateBlock';
import type { BlockProps } from './types';

export function SettingsPage({ state, updateState, codec }: BlockProps & { codec: BackupCodec }) {
  return (
    <div className="page inner-page settings-page" data-tour="settings">
      <PageHeading
        eyebrow="YEREL YÖNETİM"
        title="Ayarlar"
        description="Kurları, tatil günlerini ve yerel veritabanı yedeklerini yönetin."
      />
      <DemoBlock state={state} updateState={updateState} />
      <RateBlock state={state} updateState={updateState} />
      <HolidayBlock state={state} updateState={updateState} />
      <BackupBlock state={state} updateState={updateState} codec={codec} />
    </div>
  );
}
