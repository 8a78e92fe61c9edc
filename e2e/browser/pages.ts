// Opening the interface on a chosen business and moving between its pages,
// shared by the record pages' browser tests.

import type { Page } from 'playwright-core';
import { createDefaultState } from '../../ui/state/defaultState';
import type { AppState } from '../../ui/state/types';
import { STORAGE_KEY } from './harness';

/** The demo business with its guided tour already taken, so no layer covers the pages. */
export function demoBusiness(): AppState {
  return { ...createDefaultState(), preferences: { onboardingVersion: 1, onboardingCompleted: true } };
}

/** A business with no records at all. */
export function emptyBusiness(): AppState {
  return {
    ...demoBusiness(),
    cards: [],
    statements: [],
    dealers: [],
    dealerDebts: [],
    marketplaces: [],
    receivables: [],
  };
}

/**
 * `state` with two imported orders of ₺5,00 and ₺5,01 from two imports, the
 * later one on 9 July 2026 (UTC), and nothing else changed.
 */
export function withImportedOrders(state: AppState): AppState {
  const order = (id: string, amountMinor: number, importBatchId: string) => ({
    id, externalRef: id, marketplaceId: 'market-n11', marketplaceKey: 'n11', amountMinor,
    baseDate: '2026-07-01', expectedDate: '2026-07-16', importBatchId, sourceRow: 2,
  });
  const batch = (id: string, importedAt: string) => ({ id, fileName: `${id}.xlsx`, importedAt, orderCount: 1, totalMinor: 500 });
  return {
    ...state,
    importedOrders: [order('order-a', 500, 'batch-early'), order('order-b', 501, 'batch-late')],
    importBatches: [batch('batch-late', '2026-07-09T21:30:00.000Z'), batch('batch-early', '2026-07-01T08:00:00.000Z')],
  };
}

/** Stores `state` before the interface loads, then opens it and waits for the dashboard. */
export async function openBusiness(page: Page, origin: string, state: AppState): Promise<void> {
  await page.addInitScript(([key, text]) => localStorage.setItem(key, text), [STORAGE_KEY, JSON.stringify(state)] as const);
  await page.goto(`${origin}/`);
  await page.locator('.dashboard-page').waitFor();
}

/** Shows a page through the sidebar, opening it first where the window is too narrow to show it. */
export async function showPage(page: Page, label: string): Promise<void> {
  const menu = page.locator('.menu-button');
  if (await menu.isVisible()) {
    await menu.click();
    await page.locator('.sidebar--open').waitFor();
  }
  await page.getByRole('navigation', { name: 'Ana menü' }).getByRole('button', { name: label }).click();
  await page.locator('.topbar-title span', { hasText: label }).waitFor();
}

/** Each matched element's children as texts, white space folded; `cells` picks the children. */
export function rowsOf(page: Page, selector: string, cells = ':scope > *'): Promise<string[][]> {
  return page
    .locator(selector)
    .evaluateAll(
      (rows, cellSelector) =>
        rows.map((row) =>
          [...row.querySelectorAll(cellSelector)].map((cell) => (cell as HTMLElement).innerText.replace(/\s+/g, ' ').trim()),
        ),
      cells,
    );
}
