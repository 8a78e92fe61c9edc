// The shell as a keyboard and screen-reader user meets it: what Tab reaches,
// what Chromium's own accessibility tree exposes, and where focus goes when
// the narrow-screen sidebar, a drawer, a step of the order import or an
// inline form of the settings page opens and closes.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { encodeBackup } from '../../ui/state/backup';
import { createDefaultState } from '../../ui/state/defaultState';
import { orderList } from '../orderList';
import { openDashboard, refuseSaving, withSessionPerTest } from './harness';

const session = withSessionPerTest(openDashboard);

/** The names of the buttons in the accessibility tree that assistive technology reads. */
async function exposedButtons(target: Page): Promise<string[]> {
  const cdp = await target.context().newCDPSession(target);
  const { nodes } = (await cdp.send('Accessibility.getFullAXTree')) as {
    nodes: Array<{ ignored: boolean; role?: { value: string }; name?: { value: string } }>;
  };
  await cdp.detach();
  return nodes.filter((node) => !node.ignored && node.role?.value === 'button').map((node) => node.name?.value ?? '');
}

/** The focused control's label (its own text, badges aside) and whether it sits in the sidebar. */
function focused(target: Page): Promise<{ name: string; inSidebar: boolean }> {
  return target.evaluate(() => {
    const element = document.activeElement!;
    const ownText = [...element.childNodes].filter((node) => node.nodeType === Node.TEXT_NODE);
    return {
      name: element.getAttribute('aria-label') ?? ownText.map((node) => node.textContent).join('').trim(),
      inSidebar: element.closest('.sidebar') !== null,
    };
  });
}

const sidebarInert = () => session.page.locator('.sidebar').evaluate((el) => (el as HTMLElement).inert);

describe('the sidebar for the keyboard', () => {
  it.each([
    ['beside the page, the first stop is the navigation', 1280, { name: 'Genel Bakış', inSidebar: true }, false],
    ['closed over a narrow page, Tab skips it', 820, { name: 'Menüyü aç', inSidebar: false }, true],
    ['closed at the narrowest width, Tab skips it', 320, { name: 'Menüyü aç', inSidebar: false }, true],
  ])('%s (%i pixels)', async (_, width, firstStop, inert) => {
    await session.page.setViewportSize({ width, height: 900 });
    // The width's media query reports its change with the next frame drawn; the sidebar turns inert then.
    await expect.poll(sidebarInert).toBe(inert);
    await session.page.keyboard.press('Tab');
    expect(await focused(session.page)).toEqual(firstStop);
    expect(await sidebarInert()).toBe(inert);
    expect((await exposedButtons(session.page)).includes('Kredi Kartları')).toBe(!inert);
  });

  it.each([
    ['its close button', 'Menüyü kapat', 'Genel Bakış'],
    ['going to a page', 'Kredi Kartları', 'Kredi Kartları'],
  ])('opens with focus inside and, closed by %s, hands focus back to the menu button', async (_, control, title) => {
    await session.page.setViewportSize({ width: 820, height: 900 });
    await expect.poll(sidebarInert).toBe(true);
    await session.page.getByRole('button', { name: 'Menüyü aç' }).focus();
    await session.page.keyboard.press('Enter');

    await expect.poll(() => focused(session.page).then((f) => f.inSidebar)).toBe(true);
    expect(await sidebarInert()).toBe(false);
    expect(await exposedButtons(session.page)).toContain('Kredi Kartları');
    // Tab moves on inside the opened sidebar, towards the control that closes it.
    for (let presses = 0; (await focused(session.page)).name !== control; presses++) {
      expect(presses, `Tab never reached ${control}`).toBeLessThan(10);
      expect((await focused(session.page)).inSidebar).toBe(true);
      await session.page.keyboard.press('Tab');
    }
    await session.page.keyboard.press('Enter');

    await expect.poll(() => focused(session.page)).toEqual({ name: 'Menüyü aç', inSidebar: false });
    expect(await sidebarInert()).toBe(true);
    expect(await session.page.locator('.topbar-title span').innerText()).toBe(title);
  });
});

describe('the overdue badge for a screen reader', () => {
  it('reads as a count of overdue items while showing only the number', async () => {
    expect(await session.page.locator('.nav-item small').innerText()).toBe('1');
    const names = await exposedButtons(session.page);
    expect(names.find((name) => name.startsWith('Genel Bakış'))).toBe('Genel Bakış 1 gecikmiş işlem');
  });
});

/** Where the focus is: its name, and the layer it sits in (a drawer, the toast, the page or nowhere). */
function focusPlace(target: Page): Promise<{ name: string; layer: 'drawer' | 'toast' | 'page' | 'nowhere' }> {
  return target.evaluate(() => {
    const element = document.activeElement;
    if (!element || element === document.body) return { name: '', layer: 'nowhere' as const };
    const label = element.getAttribute('aria-label') ?? (element as HTMLElement).innerText.trim();
    const layer = element.closest('.drawer') ? 'drawer' : element.closest('.toast') ? 'toast' : 'page';
    return { name: label, layer: layer as 'drawer' | 'toast' | 'page' };
  });
}

describe('the drawers for the keyboard', () => {
  it.each([
    ['Genel Bakış', 'Yeni kayıt', 'Yeni finans kaydı', 'Kapat', 'Vazgeç'],
    ['Bayiler', 'ABC Tedarik borcunu düzenle', 'Bayi borcunu düzenle', 'Kapat', 'Vazgeç'],
    ['Bayiler', 'ABC Tedarik için ödeme ekle', 'Ödeme ekle', 'Ödeme tutarı', 'Vazgeç'],
    ['Kredi Kartları', 'Bonus kaydını sil', 'Kart kaydını sil', 'Kapat', 'Vazgeç'],
    ['Pazaryerleri', "Excel'den aktar", 'Excel sipariş aktarımı', 'Kapat', 'Kapat'],
  ])('on %s, %s opens its drawer with focus inside, keeps Tab there and gives focus back on closing', async (pageName, opener, drawerName, firstStop, closer) => {
    const { page } = session;
    await page.getByRole('navigation', { name: 'Ana menü' }).getByRole('button', { name: pageName }).click();
    await page.getByRole('button', { name: opener, exact: true }).focus();
    await page.keyboard.press('Enter');
    const drawer = page.getByRole('complementary', { name: drawerName });
    await drawer.waitFor();

    await expect.poll(() => focusPlace(page)).toEqual({ name: firstStop, layer: 'drawer' });
    // The page under the dimmed backdrop is out of reach: Tab goes round the drawer's own controls.
    const stops: string[] = [];
    for (let presses = 0; presses < 30; presses++) {
      await page.keyboard.press('Tab');
      const { name, layer } = await focusPlace(page);
      if (layer === 'page') stops.push(name);
    }
    expect(stops).toEqual([]);
    expect(await exposedButtons(page)).not.toContain('Yeni kayıt');

    await drawer.getByRole('button', { name: closer, exact: true }).focus();
    await page.keyboard.press('Enter');
    await drawer.waitFor({ state: 'detached' });
    await expect.poll(() => focusPlace(page)).toEqual({ name: opener, layer: 'page' });
    expect(await exposedButtons(page)).toContain('Yeni kayıt');
  });
});

describe('a refused save for the keyboard', () => {
  it('keeps the focus in the drawer when Enter in a field submitted the form and its fields lock, on the button that saves again', async () => {
    const { page } = session;
    await page.getByRole('button', { name: 'Yeni kayıt' }).press('Enter');
    const drawer = page.getByRole('complementary', { name: 'Yeni finans kaydı' });
    await drawer.getByLabel('Borç tutarı').fill('100');
    await drawer.getByLabel('Açıklama').fill('Fatura');
    await refuseSaving(page);
    await drawer.getByLabel('Açıklama').press('Enter');
    await drawer.locator('.form-error').waitFor();
    await expect.poll(() => focusPlace(page)).toEqual({ name: 'Borcu ekle', layer: 'drawer' });
  });
});

describe('the order import for the keyboard', () => {
  it('keeps the focus inside the drawer as its steps replace each other, on the first control of the step shown', async () => {
    const { page } = session;
    await page.getByRole('navigation', { name: 'Ana menü' }).getByRole('button', { name: 'Pazaryerleri' }).click();
    await page.getByRole('button', { name: "Excel'den aktar" }).focus();
    await page.keyboard.press('Enter');
    const drawer = page.getByRole('complementary', { name: 'Excel sipariş aktarımı' });
    const press = async (name: string) => {
      const chooser = name === 'Excel dosyası seç' ? page.waitForEvent('filechooser') : undefined;
      await drawer.getByRole('button', { name, exact: true }).focus();
      await page.keyboard.press('Enter');
      const type = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';
      await (await chooser)?.setFiles({ name: 'Sipariş Listesi.xlsx', mimeType: type, buffer: orderList() });
    };

    // The rules' first control: the marketplace choice of the first channel found.
    const firstRule = drawer.getByRole('combobox', { name: 'Sistemdeki pazaryeri' }).first();
    const ruleFocused = () => firstRule.evaluate((select) => select === document.activeElement);
    await press('Excel dosyası seç');
    await expect.poll(ruleFocused).toBe(true);
    await press('Başka dosya seç');
    await expect.poll(() => focusPlace(page)).toEqual({ name: 'Excel dosyası seç', layer: 'drawer' });
    await press('Excel dosyası seç');
    await expect.poll(ruleFocused).toBe(true);
    await press('Tahmini tahsilatları aktar');
    await expect.poll(() => focusPlace(page)).toEqual({ name: 'Pazaryerlerine dön', layer: 'drawer' });
  });

  it("says which channel each rule's controls belong to, since every row's controls carry the same names", async () => {
    const { page } = session;
    await page.getByRole('navigation', { name: 'Ana menü' }).getByRole('button', { name: 'Pazaryerleri' }).click();
    await page.getByRole('button', { name: "Excel'den aktar" }).click();
    const type = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';
    await page.locator('.import-drawer input[type="file"]').setInputFiles({ name: 'Sipariş Listesi.xlsx', mimeType: type, buffer: orderList() });
    await page.locator('.import-configure').waitFor();
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = (await cdp.send('Accessibility.getFullAXTree')) as {
      nodes: Array<{ ignored: boolean; role?: { value: string }; name?: { value: string }; description?: { value: string } }>;
    };
    await cdp.detach();
    const controls = nodes
      .filter((node) => !node.ignored && ['combobox', 'spinbutton'].includes(node.role?.value ?? ''))
      .map((node) => `${node.name?.value}: ${node.description?.value ?? ''}`);
    expect(controls).toEqual(
      ['Trendyol', 'Kuzey Pazar'].flatMap((channel) =>
        ['Sistemdeki pazaryeri', 'Başlangıç tarihi', 'Bekleme süresi gün', 'Ödeme günü'].map((name) => `${name}: ${channel}`),
      ),
    );
  });
});

describe('the settings page\'s inline forms for the keyboard', () => {
  it.each([
    ['the holiday form, left', ['Kapalı gün ekle', 'Vazgeç'], 'Kapalı gün ekle'],
    ['the holiday form, saved', ['Zafer Bayramı kaydını düzenle', 'Değişiklikleri kaydet'], 'Zafer Bayramı kaydını düzenle'],
    ['the demo confirmation, left', ['Örnek verileri temizle', 'Vazgeç'], 'Örnek verileri temizle'],
    ['the demo confirmation, carried out', ['Örnek verileri temizle', 'Örnek verileri sil'], 'Örnek verileri yeniden oluştur'],
    ['the restore confirmation, left', ['Yedekten dön', 'Vazgeç'], 'Yedekten dön'],
  ])('%s: focus goes back to the button that opened it', async (_, presses, back) => {
    const { page } = session;
    await page.locator('.sidebar').getByRole('button', { name: 'Ayarlar' }).click();
    await page.locator('.settings-page').waitFor();
    for (const name of presses) {
      // The restore asks for a file first: the page's own chooser, answered with a sound backup.
      const chooser = name === 'Yedekten dön' ? page.waitForEvent('filechooser') : undefined;
      await page.getByRole('button', { name, exact: true }).focus();
      await page.keyboard.press('Enter');
      await (await chooser)?.setFiles({ name: 'yedek.json', mimeType: 'application/json', buffer: Buffer.from(encodeBackup(createDefaultState())) });
    }
    await expect.poll(() => focusPlace(page)).toEqual({ name: back, layer: 'page' });
  });
});

describe('the holiday form for the keyboard', () => {
  it.each([
    ['adding', 'Kapalı gün ekle', ''],
    ['changing a listed day, whose form opens above the list', 'Cumhuriyet Bayramı kaydını düzenle', '2026-10-29'],
  ])('%s: the focus moves into the form, onto its day', async (_, opener, day) => {
    const { page } = session;
    await page.locator('.sidebar').getByRole('button', { name: 'Ayarlar' }).click();
    await page.getByRole('button', { name: opener, exact: true }).press('Enter');
    const form = page.locator('.holiday-form');
    await form.waitFor();
    await expect.poll(() => form.locator('input[type="date"]').evaluate((input) => input === document.activeElement)).toBe(true);
    expect(await form.locator('input[type="date"]').inputValue()).toBe(day);
  });
});

describe('the chosen period, filter and page for a screen reader', () => {
  it.each([
    ['the period', '.period-control', 'Bu ay', ['30 gün'], ['Bu ay']],
    ['the transactions filter', '.transaction-filters', 'Gecikenler', ['Tümü'], ['Gecikenler']],
  ])('%s tells which of its buttons is on, and follows a press', async (_, group, press, before, after) => {
    const pressed = () => session.page.locator(group).getByRole('button', { pressed: true }).allInnerTexts();
    expect(await pressed()).toEqual(before);
    await session.page.locator(group).getByRole('button', { name: press }).press('Enter');
    await expect.poll(pressed).toEqual(after);
  });

  it('the sidebar marks the page shown as the current one', async () => {
    const current = () => session.page.locator('.sidebar [aria-current="page"]').evaluateAll((items) => items.map((item) => item.childNodes[1]?.textContent));
    expect(await current()).toEqual(['Genel Bakış']);
    for (const name of ['Bayiler', 'Ayarlar']) {
      await session.page.locator('.sidebar').getByRole('button', { name }).press('Enter');
      await expect.poll(current).toEqual([name]);
    }
  });
});

describe('the toast for a screen reader', () => {
  it('arrives inside a live region that was in the page before it, so its words are announced', async () => {
    const { page } = session;
    // A live region that comes into the page already holding its text is not announced.
    await page.evaluate(() => {
      for (const region of document.querySelectorAll('[aria-live], [role="status"], [role="alert"], [role="log"]')) region.setAttribute('data-was-there', '');
    });
    await page.locator('.urgent-list').getByRole('button').first().press('Enter');
    await page.locator('.toast').waitFor();
    expect(await page.locator('.toast').evaluate((toast) => toast.parentElement?.closest('[data-was-there]') !== null)).toBe(true);
    expect(await page.locator('.toast').getByRole('button', { name: 'Geri al' }).count()).toBe(1);
  });
});

describe('quick completion for a screen reader', () => {
  it('tells which item each "Ödendi" or "Tahsil edildi" button completes, since each pays off its whole item at one press', async () => {
    const cdp = await session.page.context().newCDPSession(session.page);
    const { nodes } = (await cdp.send('Accessibility.getFullAXTree')) as {
      nodes: Array<{ ignored: boolean; role?: { value: string }; name?: { value: string }; description?: { value: string } }>;
    };
    await cdp.detach();
    const buttons = nodes
      .filter((node) => !node.ignored && node.role?.value === 'button' && ['Ödendi', 'Tahsil edildi'].includes(node.name?.value ?? ''))
      .map((node) => `${node.name?.value}: ${node.description?.value ?? ''}`);
    const { urgent, rows } = await session.page.evaluate(() => ({
      urgent: document.querySelectorAll('.urgent-row .small-action').length,
      rows: document.querySelectorAll('.row-action').length,
    }));
    expect(buttons).toHaveLength(urgent + rows);
    // Among the demo's items, two debts of one dealer: each button reads apart from every other in its list.
    expect(new Set(buttons.slice(0, urgent)).size).toBe(urgent);
    expect(new Set(buttons.slice(urgent)).size).toBe(rows);
    expect(buttons).toContain('Ödendi: Nova Lojistik İthal navlun ödemesi −$100,00');
  });
});
