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
