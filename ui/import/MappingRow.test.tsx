// @vitest-environment jsdom
import { cleanup, render } from '@testing-library/react';
import { afterEach, expect, it } from 'vitest';
import { createDefaultState } from '../state/defaultState';
import { defaultImportMapping } from './importRules';
import { MappingRow } from './MappingRow';

afterEach(cleanup);

it.each([
  ['istanbul kanalı', 'I'],
  ['𝒜mazon', '𝒜'],
  ['🛒 Sepet', '🛒'],
  ['', ''],
])('marks the channel %j with the whole first character %j', (rawText, initial) => {
  const state = createDefaultState();
  const { container } = render(
    <MappingRow
      channel={{ key: rawText, rawText, orderCount: 1 }}
      rule={defaultImportMapping(state, rawText, rawText)}
      marketplaces={state.marketplaces}
      missingDays={0}
      chooseMarketplace={() => undefined}
      change={() => undefined}
      setWaitingDays={() => undefined}
    />,
  );
  expect(container.querySelector('.mapping-channel i')!.textContent).toBe(initial);
});
