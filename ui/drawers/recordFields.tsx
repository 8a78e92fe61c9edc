// Field groups that the new-record form and the manage drawer's edit forms
// both show: the same captions and inputs, bound to values each form names
// its own way.

import { DUE_DATE_LABEL, DUE_DAY_LABEL } from '../engine';
import {
  DayInput,
  Field,
  RateField,
  StrategyField,
  UnitNumberField,
  WeekdayField,
  WholeNumberInput,
  onText,
  type SetValue,
} from '../shell/drawer';
import type { Currency, ShiftStrategy } from '../state/types';

/** One form value with its setter. */
export interface Bound<T> {
  value: T;
  onChange: (value: T) => void;
}

export function bind<T, K extends keyof T>(values: T, set: SetValue<T>, key: K): Bound<T[K]> {
  return { value: values[key], onChange: set(key) };
}

/** A card's statement day, due day and date shift rule. */
export function CardDayFields(props: { statementDay: Bound<string>; dueDay: Bound<string>; strategy: Bound<ShiftStrategy> }) {
  const { statementDay, dueDay, strategy } = props;
  return (
    <>
      <Field caption="Hesap kesim günü">
        <WholeNumberInput min={1} max={31} value={statementDay.value} onChange={statementDay.onChange} />
      </Field>
      <Field caption={DUE_DAY_LABEL}>
        <WholeNumberInput min={1} max={31} value={dueDay.value} onChange={dueDay.onChange} />
      </Field>
      <StrategyField caption="Tarih kaydırma kuralı" className="form-grid-span" value={strategy.value} onChange={strategy.onChange} />
    </>
  );
}

/** A statement's closing date and due date. */
export function StatementDateFields({ statementDate, dueDate }: { statementDate: Bound<string>; dueDate: Bound<string> }) {
  return (
    <>
      <Field caption="Hesap kesim tarihi">
        <DayInput value={statementDate.value} onChange={statementDate.onChange} />
      </Field>
      <Field caption={DUE_DATE_LABEL}>
        <DayInput value={dueDate.value} onChange={dueDate.onChange} />
      </Field>
    </>
  );
}

interface DebtTermProps {
  debtDate: Bound<string>;
  termDays: Bound<string>;
  /** The debt's currency: a USD or EUR debt also asks for its entry rate. */
  currency: Currency;
  entryRate: Bound<string>;
  description: Bound<string>;
}

/** A dealer debt's date, term, entry rate and description. */
export function DebtTermFields({ debtDate, termDays, currency, entryRate, description }: DebtTermProps) {
  return (
    <>
      <Field caption="Borç tarihi">
        <DayInput value={debtDate.value} onChange={debtDate.onChange} />
      </Field>
      <UnitNumberField caption="Vade (gün)" unit="gün" min={0} value={termDays.value} onChange={termDays.onChange} />
      {currency !== 'TRY' && <RateField currency={currency} value={entryRate.value} onChange={entryRate.onChange} />}
      <Field caption="Açıklama" className="form-grid-span">
        <input
          type="text"
          required
          placeholder="Ürün / kalem"
          value={description.value}
          onChange={onText(description.onChange)}
        />
      </Field>
    </>
  );
}

interface DealerProps {
  name: Bound<string>;
  contact: Bound<string>;
  note: Bound<string>;
  contactPlaceholder?: string;
}

/** A dealer's name, contact and note. */
export function DealerFields({ name, contact, note, contactPlaceholder }: DealerProps) {
  return (
    <div className="form-grid form-grid--two">
      <Field caption="Bayi adı">
        <input type="text" required value={name.value} onChange={onText(name.onChange)} />
      </Field>
      <Field caption="İletişim">
        <input type="text" placeholder={contactPlaceholder} value={contact.value} onChange={onText(contact.onChange)} />
      </Field>
      <Field caption="Bayi notu" className="form-grid-span">
        <textarea rows={2} value={note.value} onChange={onText(note.onChange)} />
      </Field>
    </div>
  );
}

interface MarketplaceRuleProps {
  name: Bound<string>;
  paymentWeekday: Bound<string>;
  waitingDays: Bound<string>;
  strategy: Bound<ShiftStrategy>;
  note: Bound<string>;
}

/** A marketplace's name, payout rule and note. */
export function MarketplaceRuleFields({ name, paymentWeekday, waitingDays, strategy, note }: MarketplaceRuleProps) {
  return (
    <div className="form-grid form-grid--two">
      <Field caption="Pazaryeri adı">
        <input type="text" required value={name.value} onChange={onText(name.onChange)} />
      </Field>
      <WeekdayField caption="Haftalık ödeme günü" value={paymentWeekday.value} onChange={paymentWeekday.onChange} />
      <Field caption="Bekleme süresi">
        <WholeNumberInput min={0} value={waitingDays.value} onChange={waitingDays.onChange} />
      </Field>
      <StrategyField caption="Tatil kaydırma kuralı" value={strategy.value} onChange={strategy.onChange} />
      <Field caption="Pazaryeri notu" className="form-grid-span">
        <textarea rows={2} value={note.value} onChange={onText(note.onChange)} />
      </Field>
    </div>
  );
}
