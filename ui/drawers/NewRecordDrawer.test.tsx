// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { createDefaultState } from '../state/defaultState';
import type { AppState } from '../state/types';
import { NewRecordDrawer } from './NewRecordDrawer';

afterEach(cleanup);

// The new-record drawer sits outside the pages' error notice: a list entry it
// cannot draw would take the whole window with it, before anything is typed.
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

it('after a refused save, shows the figures the record was made from, which a second press stores, not those typed while it ran', async () => {
  const state = createDefaultState();
  const saved: AppState[] = [];
  let refuse: (reason: unknown) => void = () => undefined;
  const save = vi.fn((next: AppState) => {
    saved.push(next);
    return saved.length === 1 ? new Promise<void>((_, reject) => (refuse = reject)) : Promise.resolve();
  });
  const view = render(<NewRecordDrawer state={state} close={() => undefined} save={save} />);
  const amount = screen.getByRole('textbox', { name: 'Borç tutarı' }) as HTMLInputElement;
  fireEvent.change(amount, { target: { value: '500' } });
  fireEvent.change(screen.getByRole('textbox', { name: 'Açıklama' }), { target: { value: 'Kumaş' } });
  await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Borcu ekle' })));
  // The save is still on its way: the fields take a correction the record no longer gets.
  fireEvent.change(amount, { target: { value: '600' } });
  await act(async () => refuse('refused'));
  expect(screen.getByRole('alert').textContent).toBe('Kayıt oluşturulamadı.');
  expect(amount.value).toBe('500');

  // The root shows the unsaved state the drawer made.
  view.rerender(<NewRecordDrawer state={saved[0]} close={() => undefined} save={save} />);
  await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Borcu ekle' })));
  expect(saved).toHaveLength(2);
  expect(saved[1].dealerDebts.filter((debt) => debt.description === 'Kumaş').map((debt) => debt.amountMinor)).toEqual([50000]);
});
