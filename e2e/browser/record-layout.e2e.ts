// The record pages' layout at the widths where it changes (1120, 820 and 520
// inclusive, with 1121 just above), read from computed styles and boxes of the
// demo business's pages.
import type { Page } from 'playwright-core';
import { beforeAll, describe, expect, it } from 'vitest';
import type { AppState } from '../../ui/state/types';
import { newSession, withServedBrowser } from './harness';
import { demoBusiness, emptyBusiness, openBusiness, showPage, withImportedOrders } from './pages';

const served = withServedBrowser();
let page: Page;
let empty: Page;

beforeAll(async () => {
  ({ page } = await newSession(served.browser));
  await openBusiness(page, served.origin, withHistory(withImportedOrders(demoBusiness())));
  ({ page: empty } = await newSession(served.browser));
  await openBusiness(empty, served.origin, emptyBusiness());
});

/** `state` with an older statement of its Bonus card, so that its tile has a history. */
function withHistory(state: AppState): AppState {
  const [current] = state.statements.filter((statement) => statement.cardId === 'card-bonus');
  const older = { ...current, id: 'stmt-bonus-may', statementDate: '2026-05-04', dueDate: '2026-05-14', payments: [] };
  return { ...state, statements: [...state.statements, older] };
}

/** Settles the page's animations, then hands `read` the page's document. */
function settled<T>(target: Page, read: () => T): Promise<T> {
  return target.evaluate(async (source) => {
    await Promise.all(document.getAnimations().map((animation) => animation.finished));
    return (0, eval)(source)();
  }, `(${read.toString()})`);
}

interface CardLayout {
  pictureWidth: number;
  /** Whether each button of the opened statement history lies inside its tile, which clips. */
  historyInside: boolean;
  tileColumns: number;
  gridColumns: number;
  overflow: boolean;
}

interface DealerLayout {
  mainColumns: number;
  metaRow: string;
  metaColumns: number;
  fxMarginLeft: string;
  summaryColumns: number;
  overflow: boolean;
}

interface MarketLayout {
  marketColumns: number;
  ledgerColumns: number;
  ledgerHidden: string[];
  actionsColumn: string;
  noteWraps: string;
  /** The order figures' columns, then which cells have a rule at their right and which one below. */
  insights: [number, string, string];
  overflow: boolean;
}

const readCards = () =>
  settled<CardLayout>(page, () => {
    const columns = (selector: string) => getComputedStyle(document.querySelector(selector)!).gridTemplateColumns.split(' ').length;
    return {
      pictureWidth: Math.round(document.querySelector('.card-visual')!.getBoundingClientRect().width),
      historyInside: [...document.querySelectorAll('.statement-actions button')].every((button) => {
        const tile = button.closest('.entity-card')!.getBoundingClientRect();
        const { left, right } = button.getBoundingClientRect();
        return left >= tile.left && right <= tile.right;
      }),
      tileColumns: columns('.card-entity'),
      gridColumns: columns('.entity-grid'),
      overflow: document.documentElement.scrollWidth > window.innerWidth,
    };
  });

const readDealers = () =>
  settled<DealerLayout>(page, () => {
    const style = (selector: string) => getComputedStyle(document.querySelector(selector)!);
    const columns = (selector: string) => style(selector).gridTemplateColumns.split(' ').length;
    return {
      mainColumns: columns('.dealer-debt-main'),
      metaRow: style('.dealer-debt-meta').gridRowStart,
      metaColumns: columns('.dealer-debt-meta'),
      fxMarginLeft: style('.dealer-fx').marginLeft,
      summaryColumns: columns('.dealer-fx-summary-figures'),
      overflow: document.documentElement.scrollWidth > window.innerWidth,
    };
  });

const readMarkets = () =>
  settled<MarketLayout>(page, () => {
    const style = (selector: string) => getComputedStyle(document.querySelector(selector)!);
    const columns = (selector: string) => style(selector).gridTemplateColumns.split(' ').length;
    const row = document.querySelector('.record-ledger-row')!;
    return {
      marketColumns: columns('.market-row'),
      ledgerColumns: columns('.record-ledger-row'),
      ledgerHidden: [...row.children]
        .filter((cell) => getComputedStyle(cell).display === 'none')
        .map((cell) => cell.className || cell.firstElementChild!.textContent!),
      actionsColumn: style('.record-ledger-row .record-actions').gridColumnStart,
      noteWraps: style('.excel-note').flexWrap,
      insights: [
        columns('.order-insights'),
        [...document.querySelectorAll('.order-insights > div')].map((cell) => getComputedStyle(cell).borderRightWidth === '1px' ? 'R' : '-').join(''),
        [...document.querySelectorAll('.order-insights > div')].map((cell) => getComputedStyle(cell).borderBottomWidth === '1px' ? 'B' : '-').join(''),
      ],
      overflow: document.documentElement.scrollWidth > window.innerWidth,
    };
  });

describe.each([
  [1121, { pictureWidth: 145, historyInside: true, tileColumns: 2, gridColumns: 2, overflow: false }],
  [1120, { pictureWidth: 120, historyInside: true, tileColumns: 2, gridColumns: 2, overflow: false }],
  [820, { pictureWidth: 120, historyInside: true, tileColumns: 2, gridColumns: 1, overflow: false }],
  [520, { pictureWidth: 482, historyInside: true, tileColumns: 1, gridColumns: 1, overflow: false }],
] as const)('at %i pixels', (width, cards) => {
  const narrow = width <= 820;
  const smallest = width <= 520;

  beforeAll(async () => {
    await page.setViewportSize({ width, height: 900 });
    await empty.setViewportSize({ width, height: 900 });
  });

  it('lays out the card tiles', async () => {
    await showPage(page, 'Kredi Kartları');
    const history = page.locator('.statement-history summary');
    if (!(await page.locator('.statement-history[open]').count())) await history.click();
    await page.locator('.statement-actions').waitFor();
    expect(await readCards()).toEqual(cards);
  });

  it('lays out the dealer debts and their exchange-rate lines', async () => {
    await showPage(page, 'Bayiler');
    expect(await readDealers()).toEqual({
      mainColumns: narrow ? 3 : 4,
      metaRow: narrow ? '2' : 'auto',
      metaColumns: narrow ? 2 : 4,
      fxMarginLeft: narrow ? '0px' : '58px',
      summaryColumns: smallest ? 1 : 3,
      overflow: false,
    });
  });

  it('lays out the marketplaces and the ledger', async () => {
    await showPage(page, 'Pazaryerleri');
    expect(await readMarkets()).toEqual({
      marketColumns: smallest ? 2 : narrow ? 3 : 4,
      ledgerColumns: smallest ? 3 : narrow ? 4 : 6,
      ledgerHidden: smallest
        ? ['Beklenen tarih', 'status status--unpaid', 'record-ledger-amount']
        : narrow
          ? ['Beklenen tarih', 'status status--unpaid']
          : [],
      actionsColumn: smallest ? '2' : 'auto',
      noteWraps: smallest ? 'wrap' : 'nowrap',
      insights: narrow ? [2, 'R-R-', 'BB--'] : [4, 'RRR-', '----'],
      overflow: false,
    });
  });

  it('keeps the import drawer free of its own spacing, its heading spaced at the sides', async () => {
    await showPage(page, 'Pazaryerleri');
    await page.getByRole('button', { name: "Excel'den aktar" }).click();
    const drawer = page.getByRole('complementary', { name: 'Excel sipariş aktarımı' });
    const spacing = await drawer.evaluate(async (element) => {
      await Promise.all(document.getAnimations().map((animation) => animation.finished));
      const heading = element.querySelector('.import-heading')!;
      return {
        drawer: getComputedStyle(element).padding,
        heading: getComputedStyle(heading).paddingLeft,
        // Edge to edge: from the drawer's left border to its scroll bar, if any.
        headingWidth: Math.abs(heading.getBoundingClientRect().left - element.getBoundingClientRect().left) < 0.5
          && Math.abs(heading.getBoundingClientRect().width - element.clientWidth) < 1,
      };
    });
    await drawer.getByRole('button', { name: 'Kapat' }).first().click();
    await drawer.waitFor({ state: 'detached' });
    expect(spacing).toEqual({ drawer: '0px', heading: smallest ? '18px' : '30px', headingWidth: true });
  });

  it('lays out the empty-list notice, its hint under the text on the smallest screens', async () => {
    await showPage(empty, 'Bayiler');
    const notice = await settled(empty, () => {
      const style = getComputedStyle(document.querySelector('.record-empty-state')!);
      const hint = getComputedStyle(document.querySelector('.record-empty-state small')!);
      return { columns: style.gridTemplateColumns.split(' ').length, hintAlign: hint.textAlign };
    });
    expect(notice).toEqual(smallest ? { columns: 2, hintAlign: 'left' } : { columns: 3, hintAlign: 'right' });
  });
});
