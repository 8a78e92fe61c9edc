// @vitest-environment jsdom
// The new-record drawer sits outside the pages' error notice: a list entry it
// cannot draw would take the whole window with it, before anything is typed.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, expect, it } from 'vitest';
import { createDefaultState } from '../state/defaultState';
import type { AppState } from '../state/types';
import { NewRecordDrawer } from './NewRecordDrawer';

afterEach(cleanup);

it.each([
  ['dealers', 'Bayi'],
  ['marketplaces', 'Pazaryeri'],
])('opens over restored %s whose first name is an object, offering the others by name', (list, caption) => {
  const state = structuredClone(createDefaultState()) as unknown as Record<string, { name: unknown }[]>;
  state[list][0].name = { tr: 'Adı' };
  render(<NewRecordDrawer state={state as unknown as AppState} close={() => undefined} save={async () => undefined} />);
  if (list === 'marketplaces') fireEvent.change(screen.getByRole('combobox', { name: 'Kayıt türü' }), { target: { value: 'marketplace' } });
  const options = [...(screen.getByRole('combobox', { name: caption }) as HTMLSelectElement).options].map((option) => option.text);
  expect(options.slice(0, 2)).toEqual(['', state[list][1].name]);
});
