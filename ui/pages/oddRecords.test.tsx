// @vitest-environment jsdom
// Stored payloads are normalised, not validated: a page may be handed a record
// whose day is not a day, whose currency is unknown or whose timestamp is
// missing. It must still draw every row it can, with a dash where a figure
// cannot be worked out.
import { cleanup, render } from '@testing-library/react';
import type { ReactElement } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { buildTransactions } from '../engine';
import { createDefaultState } from '../state/defaultState';
import { normalizeState } from '../state/normalize';
import type { AppState } from '../state/types';
import { CalendarPage } from './CalendarPage';
import { CardsPage } from './cards/CardsPage';
import { DealersPage } from './dealers/DealersPage';
import { MarketplacesPage } from './marketplaces/MarketplacesPage';

afterEach(cleanup);

const TODAY = '2026-07-12';
const manage = () => undefined;

/** The demo business with `change` made to a copy of its records, as a stored payload would hold them. */
function oddBusiness(change: (records: Record<string, any>) => void): AppState {
  const records = structuredClone(createDefaultState()) as unknown as Record<string, any>;
  change(records);
  return records as unknown as AppState;
}

/** A payload of an older version whose first debt had neither a purchase day nor a due day. */
function legacyDebtWithoutDays(): AppState {
  const payload = oddBusiness((s) => {
    s.schemaVersion = 4;
    delete s.dealerDebts[0].debtDate;
    delete s.dealerDebts[0].dueDate;
  });
  return normalizeState(payload)!;
}

/** The element's pieces of text, one blank between each. */
function textOf(element: Element): string {
  const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  const pieces: string[] = [];
  while (walker.nextNode()) pieces.push(walker.currentNode.textContent!.trim());
  return pieces.filter(Boolean).join(' ');
}

/** Each row's cells as texts. */
function rowsOf(container: HTMLElement, row: string, cells: string): string[][] {
  return [...container.querySelectorAll(row)].map((element) => [...element.querySelectorAll(cells)].map(textOf));
}

const pages: Record<string, (state: AppState) => ReactElement> = {
  cards: (state) => <CardsPage state={state} today={TODAY} manage={manage} />,
  dealers: (state) => <DealersPage state={state} today={TODAY} manage={manage} />,
  marketplaces: (state) => <MarketplacesPage state={state} today={TODAY} onImport={manage} manage={manage} />,
  calendar: (state) => <CalendarPage transactions={buildTransactions(state, TODAY)} today={TODAY} />,
};

describe('a page handed an odd stored record', () => {
  it.each<[string, string, () => AppState, string, string, string[]]>([
    [
      'a debt kept without days by normalisation',
      'dealers',
      legacyDebtWithoutDays,
      '.dealer-debt-card:first-child',
      '.dealer-debt-meta > div',
      ['Alım —', 'Vade · 20 gün — —', 'Durum Bekliyor', 'Kalan borç ₺18.000,00'],
    ],
    [
      'a statement whose days are numbers',
      'cards',
      () => oddBusiness((s) => Object.assign(s.statements[0], { statementDate: 20260701, dueDate: 20260713 })),
      '.entity-card:first-child',
      '.card-figures > div',
      ['Kalan dönem borcu ₺42.500,00', 'Son ödeme tarihi — —'],
    ],
    [
      'a receivable without a day or a known currency',
      'marketplaces',
      () => oddBusiness((s) => Object.assign(s.receivables[0], { expectedDate: undefined, currency: 'XYZ' })),
      '.record-ledger-row:first-child',
      ':scope > div:not(.market-logo):not(.record-actions)',
      ['N11 27. hafta hakedişi', 'Beklenen tarih — —', 'Kalan tahsilat — Kesinleşti'],
    ],
    [
      'an import batch whose timestamp is not a text',
      'marketplaces',
      () =>
        oddBusiness((s) => {
          s.importedOrders = [{ ...structuredClone(s.receivables[0]), id: 'order-1', amountMinor: 1_000 }];
          s.importBatches = [{ id: 'batch-1', fileName: 'a.xlsx', importedAt: 1_784_000_000_000, orderCount: 1, totalMinor: 1_000 }];
        }),
      '.order-insights',
      ':scope > div',
      ['AKTARILAN SİPARİŞ 1', 'ORTALAMA SİPARİŞ ₺10,00', 'TOPLAM BEKLENEN ₺10,00', 'SON AKTARIM —'],
    ],
    [
      'a debt whose due day and amount cannot be read',
      'calendar',
      () => oddBusiness((s) => Object.assign(s.dealerDebts[0], { dueDate: 'yakında', amountMinor: 'çok' })),
      'tbody tr:last-child',
      'td',
      ['— —', 'ABC Tedarik Haziran ürün tedariği', 'Manuel', 'Bekliyor', '—', ''],
    ],
  ])('%s: the %s page draws it with dashes', (_, page, business, row, cells, expected) => {
    const { container } = render(pages[page](business()));
    expect(rowsOf(container, row, cells)).toEqual([expected]);
  });
});
