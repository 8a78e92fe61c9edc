// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { createDefaultState } from '../state/defaultState';
import type { AppState } from '../state/types';
import { OrderImportDrawer } from './OrderImportDrawer';
import type { ParseResult } from './orderRows';

const parsed: ParseResult = {
  orders: [
    { externalRef: 'A-1', rawMarketplace: 'Trendyol', marketplaceKey: 'trendyol', amountMinor: 10000, orderDate: '2026-07-01', sourceRow: 2 },
    { externalRef: 'A-2', rawMarketplace: 'Trendyol', marketplaceKey: 'trendyol', amountMinor: 5000, orderDate: '2026-07-07', sourceRow: 3 },
  ],
  issues: [],
};

vi.mock('./readOrderWorkbook', () => ({ readOrderWorkbook: async () => parsed }));

afterEach(cleanup);

it('saves the same import again after a failed save, instead of counting its orders as duplicates', async () => {
  const saved: AppState[] = [];
  let fail = true;
  let shown = createDefaultState();
  let rerender: (state: AppState) => void = () => undefined;
  // The root shows the new state at once, also when its save then fails.
  const save = vi.fn(async (next: AppState) => {
    saved.push(next);
    shown = next;
    rerender(next);
    if (fail) throw new Error('disk full');
  });
  const view = render(<OrderImportDrawer state={shown} close={() => undefined} save={save} />);
  rerender = (state) => view.rerender(<OrderImportDrawer state={state} close={() => undefined} save={save} />);

  const input = document.querySelector('input[type="file"]') as HTMLInputElement;
  await act(async () => fireEvent.change(input, { target: { files: [new File(['x'], 'liste.xlsx')] } }));
  const apply = screen.getByRole('button', { name: 'Tahmini tahsilatları aktar' });

  await act(async () => fireEvent.click(apply));
  expect(document.querySelector('.import-configure')).not.toBeNull();
  fail = false;
  await act(async () => fireEvent.click(apply));

  expect(saved).toHaveLength(2);
  expect(saved[1]).toBe(saved[0]);
  expect(saved[1].importedOrders.filter((order) => order.externalRef.startsWith('A-'))).toHaveLength(2);
  expect(save).toHaveBeenLastCalledWith(saved[0], '2 sipariş tahmini tahsilatlara aktarıldı.');
  expect(screen.getByRole('heading', { name: '2 sipariş finans planına eklendi' })).not.toBeNull();
});
