// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { createDefaultState } from '../state/defaultState';
import { HolidayBlock } from './HolidayBlock';
import { renderUnderRoot } from './testRoot';

afterEach(cleanup);

it('a holiday whose save failed is saved by pressing the button again, not refused as already listed', async () => {
  const saves = vi.fn().mockRejectedValueOnce(new Error('Disk dolu.')).mockResolvedValue(undefined);
  const { container } = renderUnderRoot(createDefaultState(), saves, (props) => <HolidayBlock {...props} />);
  fireEvent.click(screen.getByRole('button', { name: 'Kapalı gün ekle' }));
  fireEvent.change(container.querySelector('input[type=date]')!, { target: { value: '2026-08-31' } });
  fireEvent.change(container.querySelector('input[type=text]')!, { target: { value: 'Envanter sayımı' } });
  const add = () => act(async () => fireEvent.click(screen.getByRole('button', { name: 'Günü ekle' })));

  await add();
  expect(screen.getByRole('alert').textContent).toBe('Disk dolu.');
  await add();

  expect(saves).toHaveBeenCalledTimes(2);
  expect(saves.mock.calls[1][0]).toBe(saves.mock.calls[0][0]);
  expect(saves.mock.calls[1][0].holidays.filter((holiday: { date: string }) => holiday.date === '2026-08-31')).toHaveLength(1);
  expect(container.querySelector('.holiday-form')).toBeNull();
});

// A restored payload's holiday list is not examined; a null where a holiday
// belongs must not take the settings page, and the restore on it, down.
it('lists the holidays it can read beside a null entry, and adds to them', async () => {
  const state = createDefaultState();
  (state as { holidays: unknown[] }).holidays = [null, ...state.holidays];
  const saves = vi.fn().mockResolvedValue(undefined);
  const { container } = renderUnderRoot(state, saves, (props) => <HolidayBlock {...props} />);
  expect(container.querySelectorAll('.holiday-list li')).toHaveLength(3);
  fireEvent.click(screen.getByRole('button', { name: 'Kapalı gün ekle' }));
  fireEvent.change(container.querySelector('input[type=date]')!, { target: { value: '2026-08-31' } });
  fireEvent.change(container.querySelector('input[type=text]')!, { target: { value: 'Envanter sayımı' } });
  await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Günü ekle' })));
  expect(saves.mock.calls[0][0].holidays.map((holiday: { date: string }) => holiday.date)).toEqual([
    '2026-07-15',
    '2026-08-30',
    '2026-08-31',
    '2026-10-29',
  ]);
});

it('changes a restored holiday whose name is a number, saving the name as the text the form shows', async () => {
  const state = createDefaultState();
  (state.holidays[0] as { name: unknown }).name = 2026;
  const saves = vi.fn().mockResolvedValue(undefined);
  renderUnderRoot(state, saves, (props) => <HolidayBlock {...props} />);
  fireEvent.click(screen.getByRole('button', { name: '2026 kaydını düzenle' }));
  await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Değişiklikleri kaydet' })));
  expect(screen.queryByRole('alert')).toBeNull();
  expect(saves.mock.calls[0][0].holidays[0]).toMatchObject({ date: '2026-07-15', name: '2026' });
});

// The settings page holds the backup restore: a holiday it cannot draw would
// leave no way to restore another backup over the one that brought it.
it.each([{ tr: 'Bayram' }, null])('lists a restored holiday whose name is %j, without one', (name) => {
  const state = createDefaultState();
  (state.holidays[0] as { name: unknown }).name = name;
  const { container } = renderUnderRoot(state, vi.fn(), (props) => <HolidayBlock {...props} />);
  const rows = [...container.querySelectorAll('.holiday-list li strong')].map((strong) => strong.textContent);
  expect(rows).toEqual(['', 'Zafer Bayramı', 'Cumhuriyet Bayramı']);
  expect(screen.getByRole('button', { name: 'Adsız tatil kaydını düzenle' })).not.toBeNull();
});

it('lists a restored holiday whose day is no text, without a day', () => {
  const state = createDefaultState();
  (state.holidays[0] as { date: unknown }).date = { gun: 15 };
  const { container } = renderUnderRoot(state, vi.fn(), (props) => <HolidayBlock {...props} />);
  expect([...container.querySelectorAll('.holiday-list li span')].map((day) => day.textContent)).toEqual(['', '30 Ağustos', '29 Ekim']);
});
