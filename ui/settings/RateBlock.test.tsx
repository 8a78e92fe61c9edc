// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { createDefaultState } from '../state/defaultState';
import { setExchangeRate } from '../state/settingsEdits';
import type { AppState } from '../state/types';
import { RateBlock } from './RateBlock';
import { renderUnderRoot } from './testRoot';

afterEach(cleanup);

function rates() {
  const saves = vi.fn<(state: AppState) => Promise<void>>().mockResolvedValue(undefined);
  const own = createDefaultState(); // USD 41,45, EUR 48,20
  const { path } = renderUnderRoot(own, saves, (props) => <RateBlock {...props} />);
  const field = (currency: string) => screen.getByLabelText(`${currency}/TL`) as HTMLInputElement;
  const pass = (currency: string) =>
    act(async () => {
      fireEvent.focus(field(currency));
      fireEvent.blur(field(currency));
    });
  const lastStored = () => saves.mock.lastCall![0].exchangeRates;
  return { own, path, saves, field, pass, lastStored };
}

it('shows the stored rate after a change from elsewhere, so leaving the field does not write the old one back', async () => {
  const { own, path, field, pass, lastStored } = rates();
  expect(field('USD').value).toBe('41.45');

  // A restored backup (or an undo) brings another rate while the page stays shown.
  await act(() => path.updateState(setExchangeRate(own, 'USD', 3800, '2026-05-01T09:00:00.000Z')));
  expect(field('USD').value).toBe('38.00');
  await pass('USD');

  expect(lastStored().USD.minorRate).toBe(3800);
});

it('undoes a changed rate even when the focus passed through the other field before the undo', async () => {
  const { path, saves, field, pass, lastStored } = rates();
  fireEvent.change(field('USD'), { target: { value: '45,00' } });
  await pass('USD');
  expect(lastStored().USD.minorRate).toBe(4500);

  // Tab from the changed field to the next, then a click on the toast's undo.
  await pass('EUR');
  await act(() => path.undoLastChange());

  expect(saves).toHaveBeenCalledTimes(2);
  expect(lastStored().USD.minorRate).toBe(4145);
  expect(field('USD').value).toBe('41.45');
});
