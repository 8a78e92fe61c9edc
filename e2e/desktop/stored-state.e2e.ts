// The desktop application keeps its state in SQLite: the first start shows the demo business and
// stores it as row 1, and changes made on the dashboard are in row 1 and are there after a restart.
import { describe, expect, it } from 'vitest';

import { createDefaultState } from '../../ui/state/defaultState';
import { databasePath, localDay, storedRow, storedState, texts, waitForDashboard, waitUntilStored } from './app-data';
import { withDesktopSessions, type SessionHost } from './desktop-host';

const ledger = (host: SessionHost) => texts(host, '.metric-ledger strong');
const urgentNames = (host: SessionHost) => texts(host, '.urgent-row .urgent-copy strong');
const COMPLETED = ['ABC Tedarik', 'N11', 'World Business'];
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;

describe('state kept in the database', () => {
  const desktop = withDesktopSessions();

  it('shows the demo business on the first start and stores the default state as row 1', async () => {
    await desktop.withHost({}, async (host) => {
      await waitForDashboard(host);
      expect(await texts(host, '.topbar-title span')).toEqual(['Genel Bakış']);
      // Card and dealer debts do not depend on the day, so they hold on any date.
      expect(await ledger(host)).toEqual([expect.any(String), '₺82.530,00', '₺88.663,00']);
      expect(await urgentNames(host)).toContain('ABC Tedarik');

      const row = storedRow(databasePath(host.dataHome));
      expect(row?.payload).toBe(JSON.stringify(createDefaultState()));
      expect(row?.updated_at).toMatch(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
    });
  });

  it('stores quick completions made in quick succession as row 1, and shows them after a restart', async () => {
    const dayBefore = localDay();
    const first = await desktop.withHost({}, async (first) => {
      await waitForDashboard(first);
      // Each click is its own event, as a user's are, and none waits for the save before it, so
      // the saves overlap; the last one must carry all three. The click goes to the button itself,
      // so nothing laid over the dashboard can take it.
      await first.run(`
        for (const name of args[0]) {
          const row = [...document.querySelectorAll('.urgent-row')].find((r) => r.querySelector('.urgent-copy strong').textContent === name);
          row.querySelector('button.small-action').click();
          await new Promise((resolve) => setTimeout(resolve, 0));
        }`, COMPLETED);
      // The last completion is saved once World Business's statement holds its payment.
      await waitUntilStored(() => storedState(first).statements.some((s) => s.id === 'stmt-world' && s.payments.length > 0));
    });

    const today = expect.toBeOneOf([dayBefore, localDay()]);
    const expected = createDefaultState();
    const entry = (amountMinor: number, note: string) => ({ id: expect.stringMatching(UUID), date: today, amountMinor, note });
    expected.dealerDebts.find((d) => d.id === 'debt-abc')!.payments.push(entry(1_800_000, 'Dashboard üzerinden ödendi'));
    expected.statements.find((s) => s.id === 'stmt-world')!.payments.push(entry(4_250_000, 'Dashboard üzerinden ödendi'));
    const n11 = expected.receivables.find((r) => r.id === 'recv-n11')!;
    n11.collections.push(entry(2_468_000, 'Dashboard üzerinden tahsil edildi'));
    n11.collectedMinor = n11.amountMinor;
    expect(storedState(first)).toEqual(expected);

    await desktop.withHost({ dataHome: first.dataHome }, async (second) => {
      await waitForDashboard(second);
      expect(await ledger(second)).toEqual([expect.any(String), '₺40.030,00', '₺70.663,00']);
      expect((await urgentNames(second)).filter((name) => COMPLETED.includes(name))).toEqual([]);
      // Loading reads the row and writes nothing back.
      expect(storedState(second)).toEqual(expected);
    });
  });
});
