import type { ReactNode } from 'react';
import { NEW_OPTION_VALUE, SelectField, storedFieldText } from '../../shell/drawer';

interface ExistingOrNewProps {
  caption: string;
  value: string;
  onChange: (value: string) => void;
  choices: readonly { id: string; name: string }[];
  /** The last option's text, which asks for a new record. */
  newLabel: string;
  /** The new record's fields, shown only while that last option is chosen. */
  children: ReactNode;
}

/** A select of the records already kept, or a new one entered in the fields below it. */
export function ExistingOrNew({ caption, value, onChange, choices, newLabel, children }: ExistingOrNewProps) {
  return (
    <>
      <SelectField caption={caption} value={value} onChange={onChange}>
        {choices.map((choice) => (
          <option key={choice.id} value={choice.id}>
            {storedFieldText(choice.name)}
          </option>
        ))}
        <option value={NEW_OPTION_VALUE}>{newLabel}</option>
      </SelectField>
      {value === NEW_OPTION_VALUE && <div className="form-subsection">{children}</div>}
    </>
  );
}
