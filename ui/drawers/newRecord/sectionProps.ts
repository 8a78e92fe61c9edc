import type { SetValue } from '../../shell/drawer';
import type { AppState } from '../../state/types';
import type { NewRecordValues } from './newRecordForm';

/** What every section of the new-record form gets: the form, its setter, and the state for its lists. */
export interface SectionProps {
  values: NewRecordValues;
  set: SetValue<NewRecordValues>;
  state: AppState;
}
