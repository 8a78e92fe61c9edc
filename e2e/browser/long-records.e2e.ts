// The record pages and the dashboard of a business larger than the demo one:
// long Turkish names and amounts in the tens of millions. Between the widths where the layout
// changes, every figure must stay readable where it stands and every record's
// buttons inside their row, where the pointer can reach them.
import type { Page } from 'playwright-core';
import { beforeAll, describe, expect, it } from 'vitest';
import type { AppState } from '../../ui/state/types';
import { newSession, withServedBrowser } from './harness';
import { demoBusiness, openBusiness, showPage } from './pages';

const served = withServedBrowser();
let page: Page;

const CARD = 'Yapı Kredi Worldcard Platinum İşletme';
const DEALER = 'Özdemir İnşaat Malzemeleri Sanayi ve Ticaret Ltd. Şti.';
const MARKET = 'Hepsiburada Premium Mağaza Tahsilatları';

/**
 * The demo business with a long-named card whose periods are ₺12.345.678,90
 * each, and a long-named dealer and marketplace, each owed ₺12.345.678,90 and
 * $1.234.567,89.
 */
function largeBusiness(): AppState {
  const state = demoBusiness();
  const debt = (id: string, currency: 'TRY' | 'USD', amountMinor: number) => ({
    id, dealerId: 'dealer-large', amountMinor, currency, debtDate: '2026-06-01', termDays: 40, dueDate: '2026-07-11',
    ...(currency === 'USD' ? { entryRateMinor: 3_000 } : {}),
    description: 'İnşaat demiri, çimento ve seramik toplu alımı', payments: [], source: 'manual' as const, origin: 'user' as const,
  });
  const receivable = (id: string, currency: 'TRY' | 'USD', amountMinor: number) => ({
    id, marketplaceId: 'market-large', expectedDate: '2026-07-11', amountMinor, currency, collectedMinor: 0, collections: [],
    source: 'manual' as const, description: 'Temmuz ayı toplu hakediş ödemesi', origin: 'user' as const,
  });
  const statement = (id: string, statementDate: string, dueDate: string) => ({
    id, cardId: 'card-large', statementDate, dueDate, statementMinor: 1_234_567_890, currentMinor: 1_234_567_890,
    minimumMinor: 246_913_578, payments: [], source: 'manual' as const, origin: 'user' as const,
  });
  return {
    ...state,
    cards: [...state.cards, {
      id: 'card-large', bank: 'Yapı ve Kredi Bankası', name: CARD, last4: '9012', limitMinor: 2_500_000_000, statementDay: 1,
      dueDay: 11, shiftStrategy: 'next-business-day', active: true, color: 'emerald', origin: 'user',
    }],
    statements: [...state.statements, statement('stmt-large-july', '2026-07-01', '2026-07-11'), statement('stmt-large-june', '2026-06-01', '2026-06-11')],
    dealers: [...state.dealers, { id: 'dealer-large', name: DEALER, active: true, origin: 'user' }],
    dealerDebts: [...state.dealerDebts, debt('debt-large-try', 'TRY', 1_234_567_890), debt('debt-large-usd', 'USD', 123_456_789)],
    marketplaces: [...state.marketplaces, {
      id: 'market-large', name: MARKET, active: true, paymentWeekday: 3, waitingDays: 14, shiftStrategy: 'next-business-day', origin: 'user',
    }],
    receivables: [...state.receivables, receivable('recv-large-try', 'TRY', 1_234_567_890), receivable('recv-large-usd', 'USD', 123_456_789)],
  };
}

beforeAll(async () => {
  ({ page } = await newSession(served.browser));
  await openBusiness(page, served.origin, largeBusiness());
});

/**
 * What the user cannot read or press in each row: a button that is not the
 * topmost element at its centre once scrolled into view, or that sticks out of
 * its row; a money figure cut off by a frame that clips, or whose text crosses
 * another text of the row; a text under a button.
 */
function faultsOf(target: Page, rowSelector: string): Promise<string[]> {
  return target.evaluate(async (selector) => {
    await Promise.all(document.getAnimations().map((animation) => animation.finished));
    const faults: string[] = [];
    const textBox = (element: Element) => {
      const range = document.createRange();
      range.selectNodeContents(element);
      return range.getBoundingClientRect();
    };
    for (const row of document.querySelectorAll(selector)) {
      const leaves = [...row.querySelectorAll('*')].filter(
        (element) => element.children.length === 0 && element.textContent!.trim() && element.getClientRects().length,
      );
      for (const figure of leaves.filter((element) => /[₺$€]\d/.test(element.textContent!))) {
        const box = textBox(figure);
        for (let frame = figure.parentElement; frame; frame = frame.parentElement) {
          const edges = frame.getBoundingClientRect();
          const clips = getComputedStyle(frame).overflowX !== 'visible';
          if (clips && (box.left < edges.left - 0.5 || box.right > edges.right + 0.5)) faults.push(`${figure.textContent} cut off`);
        }
        for (const other of leaves) {
          if (other === figure) continue;
          const near = textBox(other);
          const crosses = box.left < near.right && near.left < box.right && box.top < near.bottom && near.top < box.bottom;
          if (crosses) faults.push(`${figure.textContent} crosses ${other.textContent}`);
        }
      }
      for (const text of leaves) {
        const box = textBox(text);
        for (const button of row.querySelectorAll('button')) {
          const cover = button.getBoundingClientRect();
          const crosses = box.left < cover.right && cover.left < box.right && box.top < cover.bottom && cover.top < box.bottom;
          if (crosses && !button.contains(text)) faults.push(`${text.textContent} under ${button.getAttribute('aria-label')}`);
        }
      }
      for (const button of row.querySelectorAll('button')) {
        button.scrollIntoView({ block: 'center', inline: 'center' });
        const box = button.getBoundingClientRect();
        const rowBox = row.getBoundingClientRect();
        const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
        if (box.right > rowBox.right || box.left < rowBox.left || !hit || !button.contains(hit)) {
          faults.push(`${button.getAttribute('aria-label')} out of reach`);
        }
      }
    }
    window.scrollTo(0, 0);
    return faults;
  }, rowSelector);
}

describe.each([1440, 1120, 1000, 900, 821, 640, 360, 320])('at %i pixels', (width) => {
  beforeAll(() => page.setViewportSize({ width, height: 900 }));

  it.each([
    ['Kredi Kartları', '.entity-card'],
    ['Bayiler', '.dealer-debt-card'],
    ['Pazaryerleri', '.record-ledger-row'],
  ])('keeps the figures and buttons of %s readable and in reach', async (label, rows) => {
    await showPage(page, label);
    const history = page.locator('.statement-history:not([open]) summary');
    if (await history.count()) await history.click();
    expect(await faultsOf(page, rows)).toEqual([]);
  });
});

describe.each([1120, 900, 640, 320])('the dashboard at %i pixels', (width) => {
  beforeAll(() => page.setViewportSize({ width, height: 900 }));

  it('keeps each large total clear of its caption', async () => {
    await showPage(page, 'Genel Bakış');
    expect(await faultsOf(page, '.metric-ledger > div')).toEqual([]);
  });
});
