import { useId, useState } from 'react';
import { WEEKDAY_NAMES } from '../engine';
import { storedFieldText } from '../shell/drawer';
import type { Marketplace } from '../state/types';
import type { BaseDateField, ImportMapping } from './applyOrderImport';
import { BASE_DATE_LABELS, newMarketplaceValue, waitingDaysOf, type Channel } from './importRules';

interface MappingRowProps {
  channel: Channel;
  rule: ImportMapping;
  marketplaces: readonly Marketplace[];
  /** Orders of this key without the day the rule's base names. */
  missingDays: number;
  chooseMarketplace: (value: string) => void;
  change: (fields: Partial<ImportMapping>) => void;
  setWaitingDays: (text: string) => void;
}

/** One channel of the file and the rule its orders are imported by. */
export function MappingRow({ channel, rule, marketplaces, missingDays, chooseMarketplace, change, setWaitingDays }: MappingRowProps) {
  // The first character, whole even outside the basic plane, upper-cased by
  // the ordinary rules: "i" gives "I" here, not "İ".
  const [first = ''] = channel.rawText;
  const initial = first.toUpperCase();
  // Every row's controls carry the same names: each one is described by its channel, so that a
  // screen reader tells which channel's rule it sets.
  const channelId = useId();
  // The waiting days as typed, shown while they stand for the rule's number. The browser reports a
  // number still being typed ("-" on the way to "-3") as empty, which is 0 days: writing that 0 back
  // into the field would make the next key give "03". Leaving the field shows the number taken.
  const [typedDays, setTypedDays] = useState<string>();
  const daysText = typedDays !== undefined && waitingDaysOf(typedDays) === rule.waitingDays ? typedDays : rule.waitingDays;
  return (
    <li className="mapping-row">
      <div className="mapping-channel">
        <i aria-hidden="true">{initial}</i>
        <div>
          <strong id={channelId}>{channel.rawText}</strong>
          <small>{channel.orderCount} sipariş</small>
        </div>
      </div>
      <label>
        <span>Sistemdeki pazaryeri</span>
        <select aria-describedby={channelId} value={rule.marketplaceId} onChange={(event) => chooseMarketplace(event.target.value)}>
          <option value={newMarketplaceValue(channel.key)}>Yeni oluştur: {channel.rawText}</option>
          {marketplaces.map((marketplace) => (
            <option key={marketplace.id} value={marketplace.id}>
              {storedFieldText(marketplace.name)}
            </option>
          ))}
        </select>
      </label>
      <label>
        <span>Başlangıç tarihi</span>
        <select aria-describedby={channelId} value={rule.baseDateField} onChange={(event) => change({ baseDateField: event.target.value as BaseDateField })}>
          {BASE_DATE_LABELS.map(([field, label]) => (
            <option key={field} value={field}>
              {label}
            </option>
          ))}
        </select>
        {missingDays > 0 && <em>{missingDays} satırda bu tarih boş</em>}
      </label>
      {rule.baseDateField === 'manual' && (
        <label>
          <span>Manuel başlangıç</span>
          <input type="date" aria-describedby={channelId} value={rule.manualDate ?? ''} onChange={(event) => change({ manualDate: event.target.value })} />
        </label>
      )}
      <label>
        <span>Bekleme süresi</span>
        <div className="number-field">
          <input
            type="number"
            min={0}
            aria-describedby={channelId}
            value={daysText}
            onChange={(event) => {
              setTypedDays(event.target.value);
              setWaitingDays(event.target.value);
            }}
            onBlur={() => setTypedDays(undefined)}
          />
          <small>gün</small>
        </div>
      </label>
      <label>
        <span>Ödeme günü</span>
        <select aria-describedby={channelId} value={rule.paymentWeekday} onChange={(event) => change({ paymentWeekday: Number(event.target.value) })}>
          {WEEKDAY_NAMES.map((name, weekday) => (
            <option key={name} value={weekday}>
              {name}
            </option>
          ))}
        </select>
      </label>
    </li>
  );
}
