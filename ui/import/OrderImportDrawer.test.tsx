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

const otherList: ParseResult = {
  orders: [{ externalRef: 'B-1', rawMarketplace: 'Trendyol', marketplaceKey: 'trendyol', amountMinor: 7000, orderDate: '2026-07-02', sourceRow: 2 }],
  issues: [],
};

vi.mock('./readOrderWorkbook', () => ({ readOrderWorkbook: async (file: File) => (file.name === 'diger.xlsx' ? otherList : parsed) }));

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

it('applies another list picked after a failed save, instead of saving the earlier one in its place', async () => {
  const saved: AppState[] = [];
  let fail = true;
  let rerender: (state: AppState) => void = () => undefined;
  const save = vi.fn(async (next: AppState) => {
    saved.push(next);
    rerender(next);
    if (fail) throw new Error('disk full');
  });
  const view = render(<OrderImportDrawer state={createDefaultState()} close={() => undefined} save={save} />);
  rerender = (state) => view.rerender(<OrderImportDrawer state={state} close={() => undefined} save={save} />);
  const pick = (name: string) =>
    act(async () => fireEvent.change(document.querySelector('input[type="file"]')!, { target: { files: [new File(['x'], name)] } }));
  const apply = () => act(async () => fireEvent.click(screen.getByRole('button', { name: 'Tahmini tahsilatları aktar' })));

  await pick('liste.xlsx');
  await apply();
  fail = false;
  fireEvent.click(screen.getByRole('button', { name: 'Başka dosya seç' }));
  await pick('diger.xlsx');
  await apply();

  // The other list goes on top of the first, which the screen already shows; both are stored.
  const refs = saved[1].importedOrders.map((order) => order.externalRef);
  expect(refs.filter((ref) => /^[AB]-/.test(ref))).toEqual(['A-1', 'A-2', 'B-1']);
  expect(screen.getByRole('heading', { name: '1 sipariş finans planına eklendi' })).not.toBeNull();
});

it.each([5, { tr: 'Trendyol' }])('reads a list while a restored marketplace has the name %j, instead of failing', async (name) => {
  const restored = { ...createDefaultState(), marketplaces: [{ ...createDefaultState().marketplaces[0], name }] } as unknown as AppState;
  render(<OrderImportDrawer state={restored} close={() => undefined} save={async () => undefined} />);
  await act(async () => fireEvent.change(document.querySelector('input[type="file"]')!, { target: { files: [new File(['x'], 'liste.xlsx')] } }));
  expect(screen.queryByRole('alert')).toBeNull();
  expect(screen.getByRole('button', { name: 'Tahmini tahsilatları aktar' })).not.toBeNull();
});

it('imports into a new marketplace, as its row shows, when the marketplace a rule named is gone before the apply', async () => {
  // The demo data cleared, then brought back: undoing that from the toast while the drawer is open
  // takes Trendyol away under a rule made while it was there.
  const demo = createDefaultState();
  const withTrendyol: AppState = {
    ...demo,
    marketplaces: demo.marketplaces.map((marketplace) => (marketplace.id === 'market-trendyol' ? { ...marketplace, paymentWeekday: 5 } : marketplace)),
  };
  const without: AppState = {
    ...withTrendyol,
    marketplaces: withTrendyol.marketplaces.filter((marketplace) => marketplace.id !== 'market-trendyol'),
    receivables: withTrendyol.receivables.filter((receivable) => receivable.marketplaceId !== 'market-trendyol'),
  };
  const saved: AppState[] = [];
  const save = vi.fn(async (next: AppState) => void saved.push(next));
  const view = render(<OrderImportDrawer state={withTrendyol} close={() => undefined} save={save} />);
  await act(async () => fireEvent.change(document.querySelector('input[type="file"]')!, { target: { files: [new File(['x'], 'liste.xlsx')] } }));
  const choice = screen.getByLabelText('Sistemdeki pazaryeri') as HTMLSelectElement;
  expect(choice.value).toBe('market-trendyol');

  view.rerender(<OrderImportDrawer state={without} close={() => undefined} save={save} />);
  expect(choice.selectedOptions[0].textContent).toBe('Yeni oluştur: Trendyol');
  // The row keeps the payout rule it showed: Fridays, the gone marketplace's.
  expect((screen.getByLabelText('Ödeme günü') as HTMLSelectElement).value).toBe('5');
  await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Tahmini tahsilatları aktar' })));

  const [next] = saved;
  const created = next.marketplaces.filter((marketplace) => marketplace.name === 'Trendyol');
  expect(created).toEqual([expect.objectContaining({ origin: 'excel', paymentWeekday: 5, waitingDays: 7, shiftStrategy: 'next-business-day' })]);
  const imported = next.receivables.filter((receivable) => receivable.source === 'excel');
  expect(imported.map((receivable) => [receivable.marketplaceId, receivable.amountMinor])).toEqual([
    [created[0].id, 10000],
    [created[0].id, 5000],
  ]);
  expect(next.importedOrders.map((order) => order.marketplaceId)).toEqual([created[0].id, created[0].id]);
  expect(next.marketplaceAliases.map((alias) => alias.marketplaceId)).toEqual([created[0].id]);
});
