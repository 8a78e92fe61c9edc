// The desktop application keeps its state in SQLite: the first start shows the demo business and
// stores it as row 1, and a change made on the dashboard is in row 1 and is there after a restart.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { createDefaultState } from '../../ui/state/defaultState';
import type { AppState } from '../../ui/state/types';
import { databasePath, storedRow, texts, waitForDashboard } from './app-data';
import { startDesktopSessions, type DesktopSessions, type SessionHost } from './desktop-host';

const storedState = (host: SessionHost) => JSON.parse(storedRow(databasePath(host.dataHome))?.payload ?? 'null') as AppState;
const ledger = (host: SessionHost) => texts(host, '.metric-ledger strong');
const urgentNames = (host: SessionHost) => texts(host, '.urgent-row .urgent-copy strong');

describe('state kept in the database', () => {
  let sessions: DesktopSessions;

  beforeAll(async () => {
    sessions = await startDesktopSessions();
  });

  afterAll(async () => {
    await sessions?.stop();
  });

  it('shows the demo business on the first start and stores the default state as row 1', async () => {
    const host = await sessions.start();
    try {
      await waitForDashboard(host);
      expect(await texts(host, '.topbar-title span')).toEqual(['Genel Bakış']);
      // Card and dealer debts do not depend on the day, so they hold on any date.
      expect(await ledger(host)).toEqual([expect.any(String), '₺82.530,00', '₺88.663,00']);
      expect(await urgentNames(host)).toContain('ABC Tedarik');

      const row = storedRow(databasePath(host.dataHome));
      expect(row?.payload).toBe(JSON.stringify(createDefaultState()));
      expect(row?.updated_at).toMatch(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
    } finally {
      await host.stop();
    }
  });

  it('stores a quick completion as row 1, and the dashboard shows it after a restart', async () => {
    const first = await sessions.start();
    let today: string;
    try {
      await waitForDashboard(first);
      // The click goes to the button itself, so nothing laid over the dashboard can take it.
      today = await first.run<string>(`
        const row = [...document.querySelectorAll('.urgent-row')].find((r) => r.innerText.includes('ABC Tedarik'));
        row.querySelector('button.small-action').click();
        while (document.querySelector('.toast > span')?.textContent !== 'İşlem tamamlandı ve yerel olarak kaydedildi.') {
          await new Promise((resolve) => setTimeout(resolve, 50));
        }
        const now = new Date();
        return [now.getFullYear(), now.getMonth() + 1, now.getDate()].map((n) => String(n).padStart(2, '0')).join('-');`);
    } finally {
      await first.stop();
    }

    const expected = createDefaultState();
    const debt = expected.dealerDebts.find((d) => d.id === 'debt-abc')!;
    debt.payments.push({ id: expect.stringMatching(/^[0-9a-f-]{36}$/), date: today, amountMinor: 1_800_000, note: 'Dashboard üzerinden ödendi' });
    expect(storedState(first)).toEqual(expected);

    const second = await sessions.start({ dataHome: first.dataHome });
    try {
      await waitForDashboard(second);
      expect(await ledger(second)).toEqual([expect.any(String), '₺82.530,00', '₺70.663,00']);
      expect(await urgentNames(second)).not.toContain('ABC Tedarik');
      // Loading reads the row and writes nothing back.
      expect(storedState(second)).toEqual(expected);
    } finally {
      await second.stop();
    }
  });
});
