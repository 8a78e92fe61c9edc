// The desktop application keeps its state in SQLite: the first start shows the demo business and
// stores it as row 1, and changes made on the dashboard are in row 1 and are there after a restart,
// also one made just as the window is closed.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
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

  it('stores a change made just before the window closes, though its save of a large payload was still on its way', async () => {
    // A year of imported orders (the benchmark's payload): its save takes the page a good part of a second to send.
    const payloadFile = path.join(desktop.folder, 'year.json');
    execFileSync(process.execPath, [fileURLToPath(new URL('../../bench/reference-payload.mjs', import.meta.url)), payloadFile]);
    const first = await desktop.withHost({}, async (host) => waitForDashboard(host));
    execFileSync('sqlite3', [databasePath(first.dataHome), `UPDATE app_state SET payload = CAST(readfile('${payloadFile}') AS TEXT) WHERE id = 1`]);

    const exitCodeFile = path.join(desktop.folder, 'exit-code');
    await desktop.withHost({ dataHome: first.dataHome, exitCodeFile }, async (host) => {
      await waitForDashboard(host);
      await host.run(`
        [...document.querySelectorAll('.sidebar-bottom .nav-item')].find((b) => b.textContent.includes('Ayarlar')).click();
        while (!document.querySelector('input[aria-label="USD/TL"]')) await new Promise((resolve) => setTimeout(resolve, 50));`);
      // The rate is typed and the field left, which stores it; the window is closed at once.
      await host.run(`
        const field = document.querySelector('input[aria-label="USD/TL"]');
        field.focus();
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, '45,67');
        field.dispatchEvent(new Event('input', { bubbles: true }));
        field.blur();`);
      host.terminate();
      const closed = Date.now();
      while (!existsSync(exitCodeFile) && Date.now() - closed < 40_000) await new Promise((resolve) => setTimeout(resolve, 100));
      expect(readFileSync(exitCodeFile, 'utf8').trim()).toBe('0');
    });
    // Read in the database: the whole text is too large to hand over.
    const stored = execFileSync('sqlite3', [databasePath(first.dataHome), `SELECT json_extract(payload, '$.exchangeRates.USD.minorRate'), json_array_length(payload, '$.importedOrders') FROM app_state`], { encoding: 'utf8' });
    expect(stored.trim()).toBe('4567|100000');
  }, 180_000);
});
