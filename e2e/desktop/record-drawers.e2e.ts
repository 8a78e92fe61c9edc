// A dealer debt in USD typed into the new-record drawer of the desktop window reaches row 1 of the
// database, and the application shows it again after a restart.
import { describe, expect, it } from 'vitest';

import { localDay, storedState, texts, waitForDashboard, waitUntilStored } from './app-data';
import { withDesktopSessions, type SessionHost } from './desktop-host';

const newDebt = (host: SessionHost) => storedState(host)?.dealerDebts.find((debt) => debt.description === 'Yedek parça');

// Fills the drawer as a user would: each change is an input or change event that the form reads.
const FILL_NEW_DEBT = `
  const tick = () => new Promise((resolve) => setTimeout(resolve, 50));
  const until = async (find) => { let found; while (!(found = find())) await tick(); return found; };
  [...document.querySelectorAll('.topbar-actions button')].find((b) => b.textContent.includes('Yeni kayıt')).click();
  const drawer = await until(() => document.querySelector('aside[aria-label="Yeni finans kaydı"]'));
  const field = (name) => drawer.querySelector('[aria-label="' + name + '"]')
    ?? [...drawer.querySelectorAll('label')].find((l) => l.firstElementChild?.textContent === name)?.querySelector('input, select, textarea');
  const type = async (name, value) => {
    const element = field(name);
    const prototype = Object.getPrototypeOf(element);
    Object.getOwnPropertyDescriptor(prototype, 'value').set.call(element, value);
    element.dispatchEvent(new Event(element.tagName === 'SELECT' ? 'change' : 'input', { bubbles: true }));
    await tick();
  };
  await type('Bayi', '__new__');
  await type('Bayi adı', 'Delta Makine');
  await type('Borç tutarı', '2.400,00');
  await type('Para birimi', 'USD');
  const prefilledRate = field('Alım günü kuru').value;
  await type('Açıklama', 'Yedek parça');
  [...drawer.querySelectorAll('button')].find((b) => b.textContent === 'Borcu ekle').click();
  await until(() => !document.querySelector('aside[aria-label="Yeni finans kaydı"]'));
  return { prefilledRate };`;

describe('the record drawers in the desktop window', () => {
  const desktop = withDesktopSessions();

  it('stores a USD dealer debt created in the new-record drawer, and shows it after a restart', async () => {
    const dayBefore = localDay();
    const first = await desktop.withHost({}, async (first) => {
      await waitForDashboard(first);
      const filled = await first.run<{ prefilledRate: string }>(FILL_NEW_DEBT);
      expect(filled.prefilledRate).toBe('41.45');
      await waitUntilStored(() => newDebt(first) !== undefined);
    });
    const today = expect.toBeOneOf([dayBefore, localDay()]);

    const dealer = storedState(first).dealers.find((candidate) => candidate.name === 'Delta Makine');
    expect(dealer).toMatchObject({ active: true, origin: 'user' });
    expect(newDebt(first)).toMatchObject({
      dealerId: dealer!.id,
      amountMinor: 240_000,
      currency: 'USD',
      entryRateMinor: 4_145,
      debtDate: today,
      termDays: 30,
      payments: [],
    });

    await desktop.withHost({ dataHome: first.dataHome }, async (second) => {
      await waitForDashboard(second);
      await second.run(`[...document.querySelectorAll('nav .nav-item')].find((b) => b.textContent.includes('Bayiler')).click();`);
      expect((await texts(second, 'main')).join(' ')).toContain('Delta Makine');
      expect(newDebt(second)).toEqual(newDebt(first));
    });
  });
});
