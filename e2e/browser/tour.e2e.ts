// The guided tour at a first start: the welcome step over the dashboard, then one step per page
// with the page's element framed, the keys, and its end stored so that it does not come back.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { storedText, tourListening, withSessionPerTest } from './harness';

/** Each test starts at a first start: empty storage, so the tour's welcome step over the dashboard. */
async function openFirstStart(page: Page, origin: string): Promise<void> {
  await page.goto(origin);
  await page.locator('.tour-layer').waitFor();
  await tourListening(page);
}

const session = withSessionPerTest(openFirstStart);

const title = () => session.page.locator('#tour-title').innerText();
const completed = async () => JSON.parse((await storedText(session.page))!).preferences?.onboardingCompleted;

/** The spotlight's box, and where the frame belongs around the element the step names. */
async function frameAndTarget(selector: string) {
  await expect.poll(() => session.page.locator('.tour-spotlight').count()).toBe(1);
  return session.page.evaluate((target) => {
    const frame = document.querySelector<HTMLElement>('.tour-spotlight')!.style;
    const rect = document.querySelector(target)!.getBoundingClientRect();
    return {
      frame: [frame.top, frame.left, frame.width, frame.height].map((v) => Math.round(parseFloat(v))),
      expected: [
        Math.max(8, rect.top - 8),
        Math.max(8, rect.left - 8),
        Math.min(innerWidth - 16, rect.width + 16),
        Math.min(innerHeight - 16, rect.height + 16),
      ].map(Math.round),
    };
  }, selector);
}

describe('the guided tour', () => {
  it('walks from the welcome step through every page to its end, which is stored', async () => {
    expect(await title()).toBe('Finans takibiniz artık tek yerde');
    expect(await session.page.locator('.tour-dimmer').count()).toBe(1);
    expect(await session.page.locator('.tour-card').getAttribute('class')).toBe('tour-card');
    expect(await session.page.getByRole('button', { name: 'Geri' }).count()).toBe(0);
    await session.page.keyboard.press('ArrowLeft');
    expect(await title()).toBe('Finans takibiniz artık tek yerde');

    await session.page.getByRole('button', { name: 'Devam et' }).click();
    expect(await title()).toBe('Önce finansal tabloyu görün');
    // The step's element is measured on the next frame; the card moves to the corner then.
    await expect.poll(() => session.page.locator('.tour-card').getAttribute('class')).toBe('tour-card tour-card--corner');
    // The smooth scroll that brings the page to the middle takes a moment; the frame follows it.
    await expect
      .poll(async () => {
        const { frame, expected } = await frameAndTarget('[data-tour="dashboard"]');
        return JSON.stringify(frame) === JSON.stringify(expected) ? 'aligned' : JSON.stringify({ frame, expected });
      })
      .toBe('aligned');
    await session.page.getByRole('button', { name: 'Geri' }).click();
    expect(await title()).toBe('Finans takibiniz artık tek yerde');
    expect(await session.page.locator('.dashboard-page').count()).toBe(1);

    const pages = ['dashboard', 'cards', 'dealers', 'marketplaces', 'calendar', 'settings'];
    for (const [step, pageId] of pages.entries()) {
      await session.page.keyboard.press('ArrowRight');
      await session.page.locator(`[data-tour="${pageId}"]`).waitFor();
      expect(await session.page.getByRole('progressbar').getAttribute('aria-label')).toBe(`Rehber adımı ${step + 2} / 7`);
      expect(await session.page.locator('.tour-progress i.active').count()).toBe(step + 2);
    }
    expect(await title()).toBe('Örnek verileri istediğiniz zaman yönetin');
    await session.page.keyboard.press('ArrowRight');
    expect(await title()).toBe('Örnek verileri istediğiniz zaman yönetin');
    expect(await session.page.locator('.tour-layer').count()).toBe(1);

    await session.page.getByRole('button', { name: 'Rehberi tamamla' }).click();
    await expect.poll(completed).toBe(true);
    expect(await session.page.locator('.tour-layer').count()).toBe(0);
    expect(await session.page.locator('.settings-page').count()).toBe(1);
  });

  it('ends on Escape at the dealer page, which stays shown, and does not come back after a reload', async () => {
    for (let i = 0; i < 3; i++) await session.page.keyboard.press('ArrowRight');
    await session.page.locator('[data-tour="dealers"]').waitFor();
    await session.page.keyboard.press('Escape');
    await expect.poll(completed).toBe(true);
    expect(await session.page.locator('.tour-layer').count()).toBe(0);
    expect(await session.page.locator('[data-tour="dealers"]').count()).toBe(1);
    await session.page.reload();
    await session.page.locator('.dashboard-page').waitFor();
    expect(await session.page.locator('.tour-layer').count()).toBe(0);
  });

  it('keeps Tab inside its card while it shows, and gives focus back to the button that restarted it', async () => {
    const { page } = session;
    const place = () =>
      page.evaluate(() => {
        const element = document.activeElement;
        if (!element || element === document.body) return 'nowhere';
        return `${element.closest('.tour-card') ? 'tour' : 'page'}: ${element.getAttribute('aria-label') ?? (element as HTMLElement).innerText.trim()}`;
      });
    const stops: string[] = [];
    for (let presses = 0; presses < 12; presses++) {
      await page.keyboard.press('Tab');
      stops.push(await place());
    }
    expect(stops.filter((stop) => stop.startsWith('page'))).toEqual([]);
    expect(stops).toContain('tour: Rehberi kapat');

    await page.keyboard.press('Escape');
    await expect.poll(completed).toBe(true);
    await page.locator('.sidebar').getByRole('button', { name: 'Ayarlar' }).click();
    await page.getByRole('button', { name: 'Rehberi yeniden başlat' }).focus();
    await page.keyboard.press('Enter');
    await tourListening(page);
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.tour-layer').count()).toBe(0);
    await expect.poll(place).toBe('page: Rehberi yeniden başlat');
  });

  it('tells a screen reader each step it moves to, while the focus stays on its primary button', async () => {
    const { page } = session;
    const dialog = async () => {
      const cdp = await page.context().newCDPSession(page);
      const { nodes } = (await cdp.send('Accessibility.getFullAXTree')) as {
        nodes: Array<{ ignored: boolean; role?: { value: string }; name?: { value: string }; description?: { value: string } }>;
      };
      await cdp.detach();
      const node = nodes.find((candidate) => !candidate.ignored && candidate.role?.value === 'dialog');
      return { name: node?.name?.value, description: node?.description?.value };
    };
    // The step's words change under the focused button: they are read out as they change.
    const spoken = () =>
      page.evaluate(() => ['#tour-title', '.tour-description'].map((selector) => !!document.querySelector(selector)?.closest('[aria-live]')));

    expect(await dialog()).toEqual({
      name: 'Finans takibiniz artık tek yerde',
      description: "Örnek verilerle uygulamanın ödeme ve tahsilat mantığını birkaç kısa adımda tanıyın. Bu verileri daha sonra Ayarlar'dan silebilirsiniz.",
    });
    expect(await spoken()).toEqual([true, true]);
    await page.keyboard.press('Enter');
    await expect.poll(dialog).toEqual({
      name: 'Önce finansal tabloyu görün',
      description: 'Beklenen para girişleri, yaklaşan ödemeler ve geciken işlemler burada tek bir nakit görünümünde birleşir.',
    });
    expect(await spoken()).toEqual([true, true]);
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('Devam et');
  });
});
