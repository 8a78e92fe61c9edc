// The order import in the desktop window: the reader's chunk loads from the
// host's embedded assets, and the applied import is stored in row 1 of the
// database; importing the same list again stores nothing new.
import { describe, expect, it } from 'vitest';

import { orderList } from '../orderList';
import { storedState, texts, waitForDashboard, waitUntilStored } from './app-data';
import { withDesktopSessions, type SessionHost } from './desktop-host';

/** Opens the import drawer from the marketplace page and hands the list to its file input, as the file chooser would. */
async function importOrderList(host: SessionHost): Promise<void> {
  await host.run(
    `
    const until = async (find) => { let found; while (!(found = find())) await new Promise((r) => setTimeout(r, 50)); return found; };
    const button = (label) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === label);
    (await until(() => button('Pazaryerleri'))).click();
    (await until(() => button("Excel'den aktar"))).click();
    const input = await until(() => document.querySelector('.import-drawer input[type="file"]'));
    const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
    const files = new DataTransfer();
    files.items.add(new File([bytes], 'Sipariş Listesi.xlsx', { type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' }));
    input.files = files.files;
    input.dispatchEvent(new Event('change', { bubbles: true }));
    (await until(() => document.querySelector('.import-actions .primary-button:not(:disabled)'))).click();
    await until(() => document.querySelector('.import-complete'));`,
    orderList().toString('base64'),
  );
}

describe('the order import in the desktop window', () => {
  const desktop = withDesktopSessions();

  it('stores the imported orders and receivables in the database, and a second import adds nothing', async () => {
    await desktop.withHost({}, async (host) => {
      await waitForDashboard(host);
      await importOrderList(host);
      expect(await texts(host, '.import-complete h3')).toEqual(['8 sipariş finans planına eklendi']);
      await waitUntilStored(() => storedState(host).importedOrders.length === 8);
      const state = storedState(host);
      const kuzey = state.marketplaces.find((m) => m.name === 'Kuzey Pazar')!;
      expect(kuzey).toMatchObject({ paymentWeekday: 2, waitingDays: 7, origin: 'excel' });
      expect(state.receivables.filter((r) => r.source === 'excel').map((r) => [r.marketplaceId, r.expectedDate, r.amountMinor, r.orderCount])).toEqual([
        ['market-trendyol', '2026-07-14', 215049, 3],
        [kuzey.id, '2026-07-14', 45000, 2],
        [kuzey.id, '2026-07-21', 60000, 2],
        ['market-trendyol', '2026-07-21', 100000, 1],
      ]);

      await host.run(`[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Pazaryerlerine dön').click();`);
      await importOrderList(host);
      expect(await texts(host, '.import-complete dd')).toEqual(['₺0,00', '8', '0']);
      // The last step shows only after the save has finished.
      expect(storedState(host).importedOrders).toHaveLength(8);
      expect(storedState(host).importBatches).toHaveLength(1);
    });
  });
});
