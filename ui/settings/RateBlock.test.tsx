// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { createDefaultState } from '../state/defaultState';
import { setExchangeRate } from '../state/settingsEdits';
import type { AppState } from '../state/types';
import { RateBlock } from './RateBlock';
import { renderUnderRoot } from './testRoot';
import type { UpdateState } from './types';

afterEach(cleanup);

it('shows the stored rate after a change from elsewhere, so leaving the field does not write the old one back', async () => {
  const saves = vi.fn<(state: AppState) => Promise<void>>().mockResolvedValue(undefined);
  const own = createDefaultState(); // USD 41,45
  let updateState!: UpdateState;
  renderUnderRoot(own, saves, (props) => {
    updateState = props.updateState;
    return <RateBlock {...props} />;
  });
  const usd = screen.getByLabelText('USD/TL') as HTMLInputElement;
  expect(usd.value).toBe('41.45');

  // A restored backup (or an undo) brings another rate while the page stays shown.
  await act(() => updateState(setExchangeRate(own, 'USD', 3800, '2026-05-01T09:00:00.000Z')));
  expect(usd.value).toBe('38.00');
  await act(async () => {
    fireEvent.focus(usd);
    fireEvent.blur(usd);
  });

  expect(saves.mock.lastCall![0].exchangeRates.USD.minorRate).toBe(3800);
});
