// @vitest-environment jsdom
// The manage drawer sits outside the pages' error notice: a record it cannot
// draw would take the whole window with it. A restored payload may hold a
// record whose currency is no code the interface knows, or none at all; the
// record pages draw such a record with dashes, and its drawer must open too.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { createDefaultState } from '../state/defaultState';
import type { AppState } from '../state/types';
import type { ManageTarget } from '../shell/manageTarget';
import { ManageRecordDrawer } from './ManageRecordDrawer';

afterEach(cleanup);

function business(change: (records: Record<string, any>) => void): AppState {
  const records = structuredClone(createDefaultState()) as unknown as Record<string, any>;
  change(records);
  return records as unknown as AppState;
}

const save = async () => undefined;
const close = () => undefined;

describe('the payment panel of a record whose currency cannot be read', () => {
  it.each<[string, (records: Record<string, any>) => void, ManageTarget, string]>([
    [
      'a collection of a receivable in "TL"',
      (s) => Object.assign(s.receivables[0], { currency: 'TL', collectedMinor: 1_000, collections: [{ id: 'c', date: '2026-07-01', amountMinor: 1_000 }] }),
      { mode: 'payment', kind: 'receivable', id: 'recv-n11' },
      'Tahsilat geçmişi',
    ],
    [
      'a payment of a debt without a currency',
      (s) => {
        delete s.dealerDebts[0].currency;
        s.dealerDebts[0].payments = [{ id: 'p', date: '2026-07-01', amountMinor: 1_000 }];
      },
      { mode: 'payment', kind: 'dealer', id: 'debt-abc' },
      'Ödeme geçmişi',
    ],
  ])('%s shows dashes for its amounts', (_, damage, target, history) => {
    render(<ManageRecordDrawer state={business(damage)} target={target} close={close} save={save} />);
    expect(document.querySelector('.balance-summary strong')!.textContent).toBe('—');
    expect(screen.getByRole('region', { name: history }).querySelector('li strong')!.textContent).toBe('—');
  });
});

it('lists the collections it can read when a restored list holds an entry that is none', () => {
  const state = business((s) =>
    Object.assign(s.receivables[0], { collectedMinor: 1_000, collections: [null, { id: 'c', date: '2026-07-01', amountMinor: 1_000 }] }),
  );
  render(<ManageRecordDrawer state={state} target={{ mode: 'payment', kind: 'receivable', id: 'recv-n11' }} close={close} save={save} />);
  const history = screen.getByRole('region', { name: 'Tahsilat geçmişi' });
  expect([...history.querySelectorAll('li')].map((row) => row.textContent)).toEqual(['₺10,00Açıklama yok01 Temmuz 2026']);
  expect(document.querySelector('.balance-summary strong')!.textContent).toBe('₺24.670,00');
});

it('lists a restored collection whose note is an object, as one without a note', () => {
  const state = business((s) =>
    Object.assign(s.receivables[0], { collectedMinor: 1_000, collections: [{ id: 'c', date: '2026-07-01', amountMinor: 1_000, note: { text: 'havale' } }] }),
  );
  render(<ManageRecordDrawer state={state} target={{ mode: 'payment', kind: 'receivable', id: 'recv-n11' }} close={close} save={save} />);
  const history = screen.getByRole('region', { name: 'Tahsilat geçmişi' });
  expect([...history.querySelectorAll('li')].map((row) => row.textContent)).toEqual(['₺10,00Açıklama yok01 Temmuz 2026']);
});

// A hand-edited backup may hold a phone number, an invoice number or a name
// as a number. The edit form shows it as text and saves it as the text shown,
// rather than failing with the engine's own words about a missing trim.
describe('an edit of a record whose texts a restored file holds as numbers', () => {
  it.each<[string, (records: Record<string, any>) => void, ManageTarget, (saved: Record<string, any>) => unknown, unknown]>([
    [
      'a card with a numeric bank, name and note',
      (s) => Object.assign(s.cards[0], { bank: 1964, name: 42, note: 7 }),
      { mode: 'edit', kind: 'card', id: 'card-world' },
      (saved) => [saved.cards[0].bank, saved.cards[0].name, saved.cards[0].note],
      ['1964', '42', '7'],
    ],
    [
      'a dealer debt with a numeric contact and document number',
      (s) => {
        s.dealers[0].contact = 5324182790;
        s.dealerDebts[0].documentNo = 12345;
      },
      { mode: 'edit', kind: 'dealer', id: 'debt-abc' },
      (saved) => [saved.dealers[0].contact, saved.dealerDebts[0].documentNo],
      ['5324182790', '12345'],
    ],
    [
      'a receivable with a numeric description and a marketplace note of null',
      (s) => {
        s.receivables[0].description = 27;
        s.marketplaces[1].note = null;
      },
      { mode: 'edit', kind: 'receivable', id: 'recv-n11' },
      (saved) => [saved.receivables[0].description, 'note' in saved.marketplaces[1]],
      ['27', false],
    ],
  ])('%s is saved with those texts', async (_, damage, target, read, expected) => {
    const saved: AppState[] = [];
    render(<ManageRecordDrawer state={business(damage)} target={target} close={close} save={async (next) => void saved.push(next)} />);
    await act(async () => fireEvent.submit(document.querySelector('form')!));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(read(saved[0] as unknown as Record<string, any>)).toEqual(expected);
  });
});

// A save on its way leaves the fields open; once it has failed they lock, and a further press
// stores the change already made. They must then show what that change was made from, not a
// correction typed while the save ran, nor the figures of another statement that the change
// made the newest of its card.
describe('a form whose save was refused', () => {
  const withOlderStatement = (records: Record<string, any>) =>
    records.statements.push({ ...structuredClone(records.statements[0]), id: 'stmt-world-may', statementDate: '2026-05-28', statementMinor: 300_000 });

  it.each<[string, ManageTarget, string, string, string, string, (saved: AppState) => unknown, unknown]>([
    ['a payment', { mode: 'payment', kind: 'dealer', id: 'debt-abc' }, 'Ödeme tutarı', '500', '600', 'Ödemeyi kaydet',
      (saved) => saved.dealerDebts[0].payments.map((payment) => payment.amountMinor), [50_000]],
    ['a debt edit', { mode: 'edit', kind: 'dealer', id: 'debt-abc' }, 'Borç tutarı', '500', '600', 'Değişiklikleri kaydet',
      (saved) => saved.dealerDebts[0].amountMinor, 50_000],
    ['a receivable edit', { mode: 'edit', kind: 'receivable', id: 'recv-n11' }, 'Beklenen tahsilat', '500', '600', 'Değişiklikleri kaydet',
      (saved) => saved.receivables[0].amountMinor, 50_000],
    ['a card edit that makes the older statement the newest', { mode: 'edit', kind: 'card', id: 'card-world' }, 'Hesap kesim tarihi',
      '2026-05-01', '2026-06-01', 'Değişiklikleri kaydet',
      (saved) => saved.statements.filter((s) => s.cardId === 'card-world').map((s) => [s.id, s.statementDate]),
      [['stmt-world', '2026-05-01'], ['stmt-world-may', '2026-05-28']]],
  ])('%s shows and stores what was first sent', async (_, target, field, first, correction, button, read, expected) => {
    const state = business(withOlderStatement);
    const saved: AppState[] = [];
    let refuse: (reason: unknown) => void = () => undefined;
    const save = async (next: AppState) => {
      saved.push(next);
      if (saved.length === 1) await new Promise<void>((_, reject) => (refuse = reject));
    };
    const view = render(<ManageRecordDrawer state={state} target={target} close={close} save={save} />);
    const input = () => screen.getByLabelText(field, { selector: 'input' }) as HTMLInputElement;
    fireEvent.change(input(), { target: { value: first } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: button })));
    fireEvent.change(input(), { target: { value: correction } });
    await act(async () => refuse('refused'));
    // The root shows the unsaved state the drawer made.
    view.rerender(<ManageRecordDrawer state={saved[0]} target={target} close={close} save={save} />);
    expect(screen.getByRole('alert')).toBeTruthy();
    expect(input().value).toBe(first);

    await act(async () => fireEvent.click(screen.getByRole('button', { name: button })));
    expect(saved).toHaveLength(2);
    expect(read(saved[1])).toEqual(expected);
  });
});
