// The form inputs of the record drawers. Each field is a label holding its
// caption and its input, so a click on the caption focuses the input.
// Money and rate fields are plain text fields with a decimal keypad: the
// amount is read only when the form is submitted.

import { CalendarClock } from 'lucide-react';
import type { ChangeEvent, ReactNode } from 'react';
import { WEEKDAY_NAMES } from '../../engine';
import { CURRENCIES, type Currency, type ShiftStrategy } from '../../state/types';
import { SHIFT_STRATEGY_OPTIONS, dueDayPreview } from './formText';

type TextChange = (text: string) => void;

/** The input's new text handed on as a text. */
export const onText = (change: TextChange) => (event: ChangeEvent<HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement>) =>
  change(event.target.value);

interface FieldProps {
  caption: string;
  /** `form-grid-span` for a field that takes the whole row. */
  className?: string;
  children: ReactNode;
}

export function Field({ caption, className, children }: FieldProps) {
  return (
    <label className={className}>
      <span>{caption}</span>
      {children}
    </label>
  );
}

interface MoneyRowProps {
  /** The input's accessible name. */
  name: string;
  value: string;
  currency: string;
  onChange: TextChange;
  placeholder?: string;
  autoFocus?: boolean;
}

/** A required amount input with the currency code boxed after it. */
export function MoneyRow({ name, value, currency, onChange, placeholder, autoFocus }: MoneyRowProps) {
  return (
    <div className="money-input">
      <input
        type="text"
        inputMode="decimal"
        required
        aria-label={name}
        placeholder={placeholder}
        autoFocus={autoFocus}
        value={value}
        onChange={onText(onChange)}
      />
      <small>{currency}</small>
    </div>
  );
}

interface MoneyFieldProps {
  label: string;
  value: string;
  currency: Currency;
  onChange: TextChange;
}

export function MoneyField({ label, value, currency, onChange }: MoneyFieldProps) {
  return (
    <Field caption={label}>
      <MoneyRow name={label} value={value} currency={currency} onChange={onChange} placeholder="0,00" />
    </Field>
  );
}

/** The entry rate of a USD or EUR debt; optional, so a blank field lets the operation choose. */
export function RateField({ currency, value, onChange }: { currency: Currency; value: string; onChange: TextChange }) {
  return (
    <Field caption={`Alım günü kuru (${currency}/TL)`}>
      <div className="money-input">
        <input
          type="text"
          inputMode="decimal"
          aria-label="Alım günü kuru"
          placeholder="0,00"
          value={value}
          onChange={onText(onChange)}
        />
        <small>₺</small>
      </div>
    </Field>
  );
}

/**
 * The platform's date field takes years of five and six digits when a key too many lands in the
 * year. Such a year is no day: the field then counts as broken, like an empty one, and stops the
 * form before a payment is stored under it or an edit is refused as if the day were missing.
 */
const LAST_DAY = '9999-12-31';

/** A required day of a record drawer. */
export function DayInput({ value, onChange }: { value: string; onChange: TextChange }) {
  return <input type="date" required max={LAST_DAY} value={value} onChange={onText(onChange)} />;
}

interface WholeNumberProps {
  value: string;
  onChange: TextChange;
  min: number;
  max?: number;
  name?: string;
}

/** A required whole number: the form itself refuses fractions and values out of range. */
export function WholeNumberInput({ value, onChange, min, max, name }: WholeNumberProps) {
  return (
    <input type="number" required step={1} min={min} max={max} aria-label={name} value={value} onChange={onText(onChange)} />
  );
}

/** A whole number with its unit boxed after it ("Vade (gün)" with "gün"). */
export function UnitNumberField({ caption, unit, ...input }: WholeNumberProps & { caption: string; unit: string }) {
  return (
    <Field caption={caption}>
      <div className="number-field">
        <WholeNumberInput name={caption} {...input} />
        <small>{unit}</small>
      </div>
    </Field>
  );
}

interface SelectFieldProps {
  caption: string;
  value: string;
  onChange: TextChange;
  className?: string;
  required?: boolean;
  children: ReactNode;
}

/**
 * A select under its caption. The caption is also its explicit name: a
 * select's chosen option would otherwise be read as part of its label.
 */
export function SelectField({ caption, value, onChange, className, required, children }: SelectFieldProps) {
  return (
    <Field caption={caption} className={className}>
      <select aria-label={caption} required={required} value={value} onChange={onText(onChange)}>
        {children}
      </select>
    </Field>
  );
}

type ChoiceFieldProps<T extends string> = Omit<SelectFieldProps, 'children' | 'onChange' | 'value'> & {
  value: T;
  onChange: (value: T) => void;
};

/** The seven weekdays, Sunday first; the value is the weekday's number as text. */
export function WeekdayField(props: ChoiceFieldProps<string>) {
  return (
    <SelectField {...props}>
      {WEEKDAY_NAMES.map((name, weekday) => (
        <option key={name} value={String(weekday)}>
          {name}
        </option>
      ))}
    </SelectField>
  );
}

export function StrategyField({ onChange, ...props }: ChoiceFieldProps<ShiftStrategy>) {
  return (
    <SelectField {...props} onChange={(value) => onChange(value as ShiftStrategy)}>
      {SHIFT_STRATEGY_OPTIONS.map((option) => (
        <option key={option.value} value={option.value}>
          {option.label}
        </option>
      ))}
    </SelectField>
  );
}

/** A select of the three currencies, each option's text given by `label`. */
export function CurrencyField({ onChange, label, ...props }: ChoiceFieldProps<Currency> & { label: (currency: Currency) => string }) {
  return (
    <SelectField {...props} onChange={(value) => onChange(value as Currency)}>
      {CURRENCIES.map((currency) => (
        <option key={currency} value={currency}>
          {label(currency)}
        </option>
      ))}
    </SelectField>
  );
}

interface ChoiceRowProps {
  caption: string;
  explanation: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
}

export function ChoiceRow({ caption, explanation, checked, onChange }: ChoiceRowProps) {
  return (
    <label className="choice-row">
      <input type="checkbox" aria-label={caption} checked={checked} onChange={(event) => onChange(event.target.checked)} />
      <span>
        <strong>{caption}</strong>
        <small>{explanation}</small>
      </span>
    </label>
  );
}

export function SectionTitle({ title, hint }: { title: string; hint: string }) {
  return (
    <div className="form-section-title">
      <strong>{title}</strong>
      <span>{hint}</span>
    </div>
  );
}

/** A tinted notice line; the icon is drawn at 18 px by the caller. */
export function DrawerInfo({ icon, children }: { icon: ReactNode; children: ReactNode }) {
  return (
    <div className="drawer-info">
      {icon}
      <span>{children}</span>
    </div>
  );
}

/** The due day a debt's date and term give, recomputed from the two texts at every redraw. */
export function DueDatePreview({ debtDate, termDays, remark }: { debtDate: string; termDays: string; remark: string }) {
  return (
    <DrawerInfo icon={<CalendarClock size={18} />}>
      Vade tarihi: <strong>{dueDayPreview(debtDate, termDays)}</strong>
      {remark}
    </DrawerInfo>
  );
}

/** The error line, shown only while there is something to say. */
export function FormError({ text }: { text: string }) {
  return text ? (
    <div className="form-error" role="alert">
      {text}
    </div>
  ) : null;
}
