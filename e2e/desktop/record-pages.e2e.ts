// The record pages in the real desktop window on the demo business: each page reached from the
// sidebar shows its records with the figures that do not depend on the day (the window runs on
// the machine's own clock), fits the window's width, and a record button opens the manage drawer.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { texts, waitForDashboard } from './app-data';
import { withDesktopSessions, type SessionHost } from './desktop-host';

/**
 * Presses the sidebar button named `label` and waits for the page marked `page` to be drawn, as a
 * user sees it: rows far out of sight skip their drawing, and whether a row is in sight is known
 * only once a frame has been drawn (until then its text reads as empty).
 */
function showPage(host: SessionHost, label: string, page: string): Promise<void> {
  return host.run(
    `const [label, page] = arguments;
    [...document.querySelectorAll('.sidebar .nav-item')].find((button) => button.textContent.includes(label)).click();
    while (!document.querySelector('[data-tour="' + page + '"]')) await new Promise((resolve) => setTimeout(resolve, 20));
    for (let frame = 0; frame < 2; frame++) await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));`,
    label,
    page,
  );
}

const overflows = (host: SessionHost) => host.run<boolean>('return document.documentElement.scrollWidth > innerWidth;');

describe('record pages in the desktop window', () => {
  const desktop = withDesktopSessions();
  let host: SessionHost;

  beforeAll(async () => {
    host = await desktop.start();
    await waitForDashboard(host);
  });

  afterAll(async () => {
    await host?.stop();
  });

  it('shows every card with its period debt and limit use', async () => {
    await showPage(host, 'Kredi Kartları', 'cards');
    expect(await texts(host, '.page-heading h1')).toEqual(['Kredi Kartları']);
    expect(await texts(host, '.card-visual strong')).toEqual(['World Business', 'Bonus', 'Axess']);
    expect(await texts(host, '.card-figures > div:first-child strong')).toEqual(['₺42.500,00', '₺21.280,00', '₺18.750,00']);
    expect(await texts(host, '.usage strong')).toEqual(['%27', '%28', '%22']);
    expect(await overflows(host)).toBe(false);
  });

  it('shows every dealer debt with the exchange-rate difference of the foreign ones', async () => {
    await showPage(host, 'Bayiler', 'dealers');
    expect(await texts(host, '.dealer-fx-summary-figures strong')).toEqual(['₺58.800,00', '₺63.913,00', '+₺5.113,00']);
    expect(await texts(host, '.directory-total strong')).toEqual(['₺18.000,00', '₺6.750,00', '$100,00', '€1.240,00']);
    expect(await texts(host, '.dealer-fx-diff')).toEqual(['+₺1.145,00 · kur zararı', '+₺3.968,00 · kur zararı']);
    expect(await texts(host, '.dealer-fx small')).toEqual(['Alım kuru 30.00 ₺ · Güncel 41.45 ₺', 'Alım kuru 45.00 ₺ · Güncel 48.20 ₺']);
    expect(await overflows(host)).toBe(false);
  });

  it('shows every marketplace with its rule and expected sum, and the ledger of payouts', async () => {
    await showPage(host, 'Pazaryerleri', 'marketplaces');
    expect(await texts(host, '.market-row h2')).toEqual(['Trendyol', 'N11', 'Hepsiburada']);
    expect(await texts(host, '.market-total strong')).toEqual(['₺38.420,00', '₺24.680,00', '₺17.940,00']);
    expect(await texts(host, '.record-ledger-amount strong')).toEqual(['₺24.680,00', '₺38.420,00', '₺17.940,00']);
    expect(await overflows(host)).toBe(false);
  });

  it('shows the payment calendar with every item of the demo business and no completion button', async () => {
    await showPage(host, 'Ödeme Takvimi', 'calendar');
    expect(await texts(host, '[data-tour="calendar"] tbody td:nth-child(2) strong')).toEqual([
      'ABC Tedarik', 'N11', 'World Business', 'Bonus', 'Nova Lojistik',
      'Trendyol', 'Nova Lojistik', 'Axess', 'Hepsiburada', 'Paket Atölyesi',
    ]);
    expect(await host.run<number>('return document.querySelectorAll(\'[data-tour="calendar"] button\').length;')).toBe(0);
  });

  it('opens the manage drawer on the debt whose button was pressed', async () => {
    await showPage(host, 'Bayiler', 'dealers');
    const fields = await host.run<string[]>(`
      document.querySelector('[aria-label="Paket Atölyesi borcunu düzenle"]').click();
      let drawer;
      while (!(drawer = document.querySelector('.record-drawer'))) await new Promise((resolve) => setTimeout(resolve, 20));
      const field = (caption) => [...drawer.querySelectorAll('label')].find((label) => label.textContent.startsWith(caption)).querySelector('input').value;
      return [field('Bayi adı'), field('Açıklama')];`);
    expect(fields).toEqual(['Paket Atölyesi', 'Özel ambalaj siparişi']);
  });
});
