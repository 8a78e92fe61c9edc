// The layout at the widths where it changes (1120, 820 and 520 inclusive),
// read from computed styles of the demo dashboard, plus the type faces and
// the reduced-motion rule.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { FIXED_NOW, newSession, openDashboard, withServedBrowser } from './harness';

const served = withServedBrowser();
let page: Page;

beforeAll(async () => {
  ({ page } = await newSession(served.browser));
  await openDashboard(page, served.origin);
});

interface Layout {
  sidebarWidth: number;
  sidebarShown: boolean;
  workspaceMargin: string;
  menuButton: string;
  closeButton: string;
  search: string;
  pulseColumns: number;
  ledgerColumns: number;
  urgentColumns: number;
  urgentButton: string;
  urgentDate: string;
  paneColumns: number;
  pageTitle: string;
  topbarDate: string;
  bell: string;
  breakdownColumns: number;
  pagePadding: string;
  overflow: boolean;
}

/** The layout facts of the page as the browser computed them, once the transitions have run. */
function readLayout(target: Page): Promise<Layout> {
  return target.evaluate(async () => {
    await Promise.all(document.getAnimations().map((animation) => animation.finished));
    const style = (selector: string) => getComputedStyle(document.querySelector(selector)!);
    const columns = (selector: string) => style(selector).gridTemplateColumns.split(' ').length;
    const sidebar = document.querySelector('.sidebar')!.getBoundingClientRect();
    return {
      sidebarWidth: Math.round(sidebar.width),
      sidebarShown: sidebar.right > 0,
      workspaceMargin: style('.workspace').marginLeft,
      menuButton: style('.menu-button').display,
      closeButton: style('.sidebar-close').display,
      search: style('.search-box').display,
      pulseColumns: columns('.pulse-layout'),
      ledgerColumns: columns('.metric-ledger'),
      urgentColumns: columns('.urgent-row'),
      urgentButton: style('.urgent-row .small-action').display,
      urgentDate: style('.urgent-date').display,
      paneColumns: columns('.flow-panes'),
      pageTitle: style('.dashboard-heading h1').fontSize,
      topbarDate: style('.topbar-title small').display,
      bell: style('.notification-button').display,
      breakdownColumns: columns('.net-breakdown'),
      pagePadding: style('.page').padding,
      overflow: document.documentElement.scrollWidth > window.innerWidth,
    };
  });
}

const WIDE: Layout = {
  sidebarWidth: 244,
  sidebarShown: true,
  workspaceMargin: '244px',
  menuButton: 'none',
  closeButton: 'none',
  search: 'flex',
  pulseColumns: 2,
  ledgerColumns: 1,
  urgentColumns: 5,
  urgentButton: 'flex',
  urgentDate: 'flex',
  paneColumns: 2,
  pageTitle: '32px',
  topbarDate: 'block',
  bell: 'grid',
  breakdownColumns: 2,
  pagePadding: '38px 42px 70px',
  overflow: false,
};
const AT_1120: Layout = {
  ...WIDE,
  sidebarWidth: 216,
  workspaceMargin: '216px',
  pulseColumns: 1,
  ledgerColumns: 3,
  urgentColumns: 4,
  urgentButton: 'none',
  pagePadding: '38px 28px 70px',
};
const AT_820: Layout = {
  ...AT_1120,
  sidebarWidth: 280,
  sidebarShown: false,
  workspaceMargin: '0px',
  menuButton: 'grid',
  closeButton: 'grid',
  search: 'none',
  ledgerColumns: 1,
  urgentColumns: 3,
  urgentDate: 'none',
  paneColumns: 1,
  pagePadding: '28px 18px 60px',
};
const AT_520: Layout = {
  ...AT_820,
  urgentColumns: 2,
  pageTitle: '27.2px',
  topbarDate: 'none',
  bell: 'none',
  breakdownColumns: 1,
};

describe('the layout', () => {
  it.each([
    [1280, WIDE],
    [1121, WIDE],
    [1120, AT_1120],
    [821, AT_1120],
    [820, AT_820],
    [521, AT_820],
    [520, AT_520],
  ])('at %i pixels', async (width, expected) => {
    await page.setViewportSize({ width, height: 900 });
    expect(await readLayout(page)).toEqual(expected);
  });

  it('slides the sidebar in over the page at 820 pixels and out again', async () => {
    await page.setViewportSize({ width: 820, height: 900 });
    const left = () => page.locator('.sidebar').evaluate((el) => Math.round(el.getBoundingClientRect().left));
    await page.getByRole('button', { name: 'Menüyü aç' }).click();
    await expect.poll(left).toBe(0);
    expect(await page.locator('.sidebar').getAttribute('class')).toBe('sidebar sidebar--open');
    await page.getByRole('button', { name: 'Menüyü kapat' }).click();
    await expect.poll(left).toBeLessThan(-280);
  });

  it('lets tables keep their width and scroll inside their frames at 320 pixels', async () => {
    await page.setViewportSize({ width: 320, height: 900 });
    const frames = await page.locator('.table-wrap, .cash-flow-table').evaluateAll((wraps) =>
      wraps.map((wrap) => ({ table: wrap.querySelector('table')!.offsetWidth, scrolls: wrap.scrollWidth > wrap.clientWidth })),
    );
    expect(frames).toEqual([
      { table: 780, scrolls: true },
      { table: 780, scrolls: true },
      { table: 620, scrolls: true },
    ]);
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBe(320);
  });

  it('sets text in Public Sans and headings and figures in Archivo, from the bundled fonts', async () => {
    await page.setViewportSize({ width: 1280, height: 900 });
    const faces = await page.evaluate(async () => {
      await document.fonts.ready;
      const family = (selector: string) => getComputedStyle(document.querySelector(selector)!).fontFamily;
      return {
        body: family('body'),
        title: family('.dashboard-heading h1'),
        net: family('.net-panel > strong'),
        loaded: [...new Set([...document.fonts].filter((face) => face.status === 'loaded').map((face) => face.family))].sort(),
      };
    });
    expect(faces).toEqual({
      body: '"Public Sans Variable", sans-serif',
      title: '"Archivo Variable", sans-serif',
      net: '"Archivo Variable", sans-serif',
      loaded: ['Archivo Variable', 'Public Sans Variable'],
    });
  });
});

describe('the toast', () => {
  let toastPage: Page;

  // Its own page, with the clock paused so the toast stays while it is measured.
  beforeAll(async () => {
    ({ page: toastPage } = await newSession(served.browser));
    await toastPage.clock.install({ time: FIXED_NOW });
    await toastPage.clock.pauseAt(FIXED_NOW.getTime() + 60_000);
    await openDashboard(toastPage, served.origin);
    await toastPage.locator('.urgent-row', { hasText: 'N11' }).getByRole('button', { name: 'Tahsil edildi' }).click();
  });

  afterAll(() => toastPage.context().close());

  it.each([320, 360, 520, 1280])('keeps its margins and an unbroken undo button at %i pixels', async (width) => {
    await toastPage.setViewportSize({ width, height: 700 });
    const placement = await toastPage.locator('.toast').evaluate(async (toast) => {
      await Promise.all(toast.getAnimations().map((animation) => animation.finished));
      const box = toast.getBoundingClientRect();
      const undo = document.createRange();
      undo.selectNodeContents(toast.querySelector('button')!);
      return {
        left: box.left >= 24,
        right: Math.round(innerWidth - box.right),
        bottom: Math.round(innerHeight - box.bottom),
        undoLines: new Set([...undo.getClientRects()].map((line) => Math.round(line.top))).size,
      };
    });
    expect(placement).toEqual({ left: true, right: 24, bottom: 24, undoLines: 1 });
  });
});

describe('focus and joined fields', () => {
  it('rings the search box and its input under keyboard focus', async () => {
    await page.setViewportSize({ width: 1280, height: 900 });
    await page.getByRole('textbox', { name: 'Ara' }).focus();
    const ring = await page.evaluate(() => {
      const input = getComputedStyle(document.querySelector('.search-box input')!);
      const box = getComputedStyle(document.querySelector('.search-box')!);
      return {
        outline: `${input.outlineWidth} ${input.outlineStyle} ${input.outlineOffset}`,
        boxShadow: box.boxShadow,
      };
    });
    expect(ring).toEqual({ outline: '3px solid 2px', boxShadow: 'oklch(0.7 0.08 252 / 0.12) 0px 0px 0px 3px' });
    await page.getByRole('textbox', { name: 'Ara' }).blur();
  });

  it('joins a number input to its unit box with the corners on the outside', async () => {
    const field = await page.evaluate(() => {
      const drawer = document.createElement('div');
      drawer.className = 'drawer';
      drawer.innerHTML = '<label><span>Vade (gün)</span><div class="number-field"><input type="number"><small>gün</small></div></label>';
      document.body.append(drawer);
      const input = drawer.querySelector('input')!;
      const unit = drawer.querySelector('small')!;
      const facts = {
        inputCorners: getComputedStyle(input).borderRadius,
        unitCorners: getComputedStyle(unit).borderRadius,
        unitHeight: unit.getBoundingClientRect().height,
        unitLeftBorder: getComputedStyle(unit).borderLeftWidth,
        joined: Math.round(unit.getBoundingClientRect().left - input.getBoundingClientRect().right),
      };
      drawer.remove();
      return facts;
    });
    expect(field).toEqual({
      inputCorners: '7px 0px 0px 7px',
      unitCorners: '0px 7px 7px 0px',
      unitHeight: 36,
      unitLeftBorder: '0px',
      joined: 0,
    });
  });
});

describe('motion', () => {
  it.each([
    ['plays the page entry', 'no-preference', '0.42s'],
    ['all but stops animations when reduced motion is asked for', 'reduce', '1e-05s'],
  ] as const)('%s', async (_, reducedMotion, duration) => {
    const context = await served.browser.newContext({ reducedMotion, timezoneId: 'Europe/Istanbul' });
    const motionPage = await context.newPage();
    await openDashboard(motionPage, served.origin);
    expect(await motionPage.locator('.page').evaluate((el) => getComputedStyle(el).animationDuration)).toBe(duration);
    await context.close();
  });
});
