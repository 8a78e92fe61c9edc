// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { BackupCodec } from '../settings/BackupBlock';
import type { RecoveryStore } from './LoadRecovery';
import { decodeBackup, encodeBackup } from '../state/backup';
import { createDefaultState } from '../state/defaultState';
import type { AppState } from '../state/types';
import { App } from './App';
import type { RootStore } from './useStateRoot';

/** A store whose load and saves settle when the test says so. */
function controlledStore() {
  let finishLoad!: { resolve: (state: AppState) => void; reject: (reason: unknown) => void };
  const saves: { state: AppState; resolve: () => void; reject: (reason: unknown) => void }[] = [];
  const store: RootStore & BackupCodec & RecoveryStore = {
    exportJson: encodeBackup,
    importJson: decodeBackup,
    rawStoredText: async () => undefined,
    load: () => new Promise((resolve, reject) => (finishLoad = { resolve, reject })),
    save: (state) => new Promise((resolve, reject) => saves.push({ state, resolve, reject })),
  };
  return { store, saves, finishLoad: () => finishLoad };
}

async function loaded(state: AppState = createDefaultState()) {
  const control = controlledStore();
  render(<App store={control.store} />);
  await act(async () => control.finishLoad().resolve(state));
  return control;
}

const urgentRow = (name: string) => screen.getAllByRole('article').find((row) => within(row).queryByText(name))!;
const toast = () => document.querySelector('.toast');

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
  vi.setSystemTime(new Date(2026, 6, 12, 10, 0));
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('the root', () => {
  it('shows the loading screen until the store gives the state', async () => {
    const control = controlledStore();
    render(<App store={control.store} />);
    expect(screen.getByRole('status').textContent).toBe('PVYerel veriler hazırlanıyor…');
    await act(async () => control.finishLoad().resolve(createDefaultState()));
    expect(screen.getByRole('heading', { name: 'Nakit nabzı' })).toBeTruthy();
  });

  it('shows the store\'s message when the load fails, and saves nothing', async () => {
    const control = controlledStore();
    render(<App store={control.store} />);
    await act(async () => control.finishLoad().reject(new Error('Kayıtlı veriler okunamadı.')));
    expect(screen.getByRole('alert').textContent).toContain('Kayıtlı veriler okunamadı.');
    expect(control.saves).toEqual([]);
  });

  it('completes an item, confirms only after the save, and drops the toast after 2800 ms', async () => {
    const { saves } = await loaded();
    fireEvent.click(within(urgentRow('N11')).getByRole('button', { name: 'Tahsil edildi' }));

    expect(saves).toHaveLength(1);
    const n11 = saves[0].state.receivables.find((r) => r.id === 'recv-n11')!;
    expect(n11.collections).toHaveLength(1);
    expect(n11.collections[0]).toMatchObject({ date: '2026-07-12', amountMinor: 2_468_000 });
    expect(toast()).toBeNull();
    expect(screen.queryByText('N11', { selector: '.urgent-copy strong' })).toBeNull();

    await act(async () => saves[0].resolve());
    expect(toast()!.textContent).toBe('İşlem tamamlandı ve yerel olarak kaydedildi.Geri al');

    await act(async () => vi.advanceTimersByTime(2799));
    expect(toast()).not.toBeNull();
    await act(async () => vi.advanceTimersByTime(1));
    expect(toast()).toBeNull();
  });

  it('undo restores and saves the state before the change, and offers no second undo', async () => {
    const { saves } = await loaded();
    fireEvent.click(within(urgentRow('ABC Tedarik')).getByRole('button', { name: 'Ödendi' }));
    await act(async () => saves[0].resolve());

    fireEvent.click(screen.getByRole('button', { name: 'Geri al' }));
    expect(saves).toHaveLength(2);
    expect(saves[1].state).toEqual(createDefaultState());
    await act(async () => saves[1].resolve());
    expect(toast()!.textContent).toBe('Son işlem geri alındı.');
    expect(urgentRow('ABC Tedarik')).toBeTruthy();
  });

  it('warns when a save fails, keeps the change shown, and still offers undo', async () => {
    const { saves } = await loaded();
    fireEvent.click(within(urgentRow('World Business')).getByRole('button', { name: 'Ödendi' }));
    await act(async () => saves[0].reject('Command plugin:sql|execute not allowed by ACL'));

    expect(toast()!.className).toContain('toast--error');
    expect(toast()!.textContent).toBe('Değişiklik kaydedilemedi.Geri al');
    expect(screen.queryByText('World Business', { selector: '.urgent-copy strong' })).toBeNull();
  });

  it('shows the latest figures on pages visited again after a change, and the earlier ones after its undo', async () => {
    const { saves } = await loaded();
    const abcRemaining = () => within(screen.getByText('ABC Tedarik').closest('article')!).getByText(/₺/, { selector: '.directory-total strong' }).textContent;
    const visit = (page: string) => fireEvent.click(screen.getByRole('button', { name: new RegExp(`^${page}`) }));
    visit('Bayiler');
    const open = abcRemaining();
    visit('Genel Bakış');
    fireEvent.click(within(urgentRow('ABC Tedarik')).getByRole('button', { name: 'Ödendi' }));
    await act(async () => saves[0].resolve());
    visit('Bayiler');
    expect(abcRemaining()).toBe('₺0,00');
    visit('Genel Bakış');
    expect(screen.queryByText('ABC Tedarik', { selector: '.urgent-copy strong' })).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Geri al' }));
    await act(async () => saves[1].resolve());
    expect(urgentRow('ABC Tedarik')).toBeTruthy();
    visit('Bayiler');
    expect(abcRemaining()).toBe(open);
  });

  // The toast's undo stays within reach above an open drawer. Undoing the
  // statement just added makes an older one the card's newest while the edit
  // form still holds the undone statement's figures.
  it('never writes an undone statement\'s figures over the card\'s older statement', async () => {
    const { saves } = await loaded();
    const newRecord = () => screen.getByRole('complementary', { name: 'Yeni finans kaydı' });
    fireEvent.click(screen.getByRole('button', { name: 'Yeni kayıt' }));
    fireEvent.change(within(newRecord()).getByRole('combobox', { name: 'Kayıt türü' }), { target: { value: 'statement' } });
    fireEvent.change(within(newRecord()).getByLabelText('Hesap kesim tarihi'), { target: { value: '2026-07-28' } });
    fireEvent.change(within(newRecord()).getByLabelText('Son ödeme tarihi'), { target: { value: '2026-08-07' } });
    fireEvent.change(within(newRecord()).getByRole('textbox', { name: 'Dönem borcu' }), { target: { value: '9.999,99' } });
    fireEvent.change(within(newRecord()).getByRole('textbox', { name: 'Güncel borç' }), { target: { value: '12.000,00' } });
    fireEvent.change(within(newRecord()).getByRole('textbox', { name: 'Asgari ödeme' }), { target: { value: '2.000,00' } });
    fireEvent.submit(newRecord().querySelector('form')!);
    await act(async () => saves[0].resolve());

    fireEvent.click(screen.getByRole('button', { name: /^Kredi Kartları/ }));
    fireEvent.click(screen.getByRole('button', { name: 'World Business kaydını düzenle' }));
    const drawer = () => screen.getByRole('complementary', { name: 'Kart kaydını düzenle' });
    expect(within(drawer()).getByLabelText('Hesap kesim tarihi')).toHaveProperty('value', '2026-07-28');
    fireEvent.click(screen.getByRole('button', { name: 'Geri al' }));
    await act(async () => saves[1].resolve());

    fireEvent.submit(drawer().querySelector('form')!);
    const stored = saves.at(-1)!.state.statements.find((s) => s.id === 'stmt-world');
    expect(stored).toEqual(createDefaultState().statements.find((s) => s.id === 'stmt-world'));
  });

  it('draws a payload without exchange rates, with a dash where a conversion is needed', async () => {
    const state = createDefaultState();
    delete (state as Partial<AppState>).exchangeRates;
    await loaded(state);
    expect(document.querySelector('.net-panel > strong')!.textContent).toBe('—');
    expect(document.querySelectorAll('.metric-ledger strong')[1].textContent).toBe('₺82.530,00');
  });

  it('draws an urgent debt whose currency cannot be read with a dash for its amount', async () => {
    const state = createDefaultState();
    (state.dealerDebts.find((debt) => debt.id === 'debt-abc') as { currency: unknown }).currency = 'TL';
    await loaded(state);
    expect(within(urgentRow('ABC Tedarik')).getByText('—', { selector: '.urgent-amount' })).toBeTruthy();
  });

  it.each([
    ['a marketplace name that is not text', (s: AppState) => ((s.marketplaces[0] as { name: unknown }).name = { tr: 'Trendyol' })],
    ['a statement without its payments', (s: AppState) => delete (s.statements[0] as Partial<AppState['statements'][0]>).payments],
  ])('keeps the sidebar and says so in Turkish for %s', async (_, damage) => {
    const state = createDefaultState();
    damage(state);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await loaded(state);
    expect(screen.getByRole('alert').textContent).toContain('Bu ekran gösterilemedi.');
    fireEvent.click(screen.getByRole('button', { name: 'Ayarlar' }));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(document.querySelector('.topbar-title span')!.textContent).toBe('Ayarlar');
  });
});
