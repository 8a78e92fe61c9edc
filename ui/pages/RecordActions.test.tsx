// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { RecordActions, StatementActions } from './RecordActions';

afterEach(cleanup);

/** Each button's accessible label, title and class, and what one click hands to `manage`. */
function readButtons(manage: ReturnType<typeof vi.fn>) {
  return screen.getAllByRole('button').map((button) => {
    manage.mockClear();
    fireEvent.click(button);
    expect(manage).toHaveBeenCalledTimes(1);
    return [button.getAttribute('aria-label'), button.title, button.className, manage.mock.calls[0][0]];
  });
}

describe('record actions', () => {
  it('offers a card with a current statement four buttons, the payment one without a statement', () => {
    const manage = vi.fn();
    render(<RecordActions kind="card" id="card-a" subject="Bonus" manage={manage} currentStatementId="stmt-a" />);
    expect(readButtons(manage)).toEqual([
      ['Bonus kaydını düzenle', 'Düzenle', '', { mode: 'edit', kind: 'card', id: 'card-a' }],
      ['Bonus için ödeme ekle', 'Ödeme ekle', '', { mode: 'payment', kind: 'card', id: 'card-a' }],
      [
        'Bonus güncel dönemini sil',
        'Güncel dönemi sil',
        'record-action--danger',
        { mode: 'delete', kind: 'card', id: 'card-a', statementId: 'stmt-a' },
      ],
      ['Bonus kaydını sil', 'Sil', 'record-action--danger', { mode: 'delete', kind: 'card', id: 'card-a' }],
    ]);
  });

  it('offers a card without statements only edit and delete', () => {
    const manage = vi.fn();
    render(<RecordActions kind="card" id="card-a" subject="Bonus" manage={manage} canPay={false} />);
    expect(readButtons(manage).map(([label]) => label)).toEqual(['Bonus kaydını düzenle', 'Bonus kaydını sil']);
  });

  it.each([
    ['dealer', ['ABC borcunu düzenle', 'ABC için ödeme ekle', 'ABC borcunu sil'], 'Ödeme ekle'],
    ['receivable', ['ABC tahsilatını düzenle', 'ABC için tahsilat ekle', 'ABC tahsilatını sil'], 'Tahsilat ekle'],
  ] as const)('offers a %s edit, payment and delete', (kind, labels, paymentTitle) => {
    const manage = vi.fn();
    render(<RecordActions kind={kind} id="x-1" subject="ABC" manage={manage} currentStatementId="ignored" />);
    const buttons = readButtons(manage);
    expect(buttons.map(([label]) => label)).toEqual(labels);
    expect(buttons[1][1]).toBe(paymentTitle);
    expect(buttons.map(([, , , target]) => target)).toEqual([
      { mode: 'edit', kind, id: 'x-1' },
      { mode: 'payment', kind, id: 'x-1' },
      { mode: 'delete', kind, id: 'x-1' },
    ]);
  });

  it('names the period on a statement’s buttons and targets that statement', () => {
    const manage = vi.fn();
    render(<StatementActions cardId="card-a" statementId="stmt-may" subject="Bonus" period="Mayıs 2026" manage={manage} />);
    expect(readButtons(manage)).toEqual([
      ['Bonus Mayıs 2026 dönemini düzenle', 'Dönemi düzenle', '', { mode: 'edit', kind: 'card', id: 'card-a', statementId: 'stmt-may' }],
      ['Bonus Mayıs 2026 dönemi için ödeme ekle', 'Ödeme ekle', '', { mode: 'payment', kind: 'card', id: 'card-a', statementId: 'stmt-may' }],
      [
        'Bonus Mayıs 2026 dönemini sil',
        'Dönemi sil',
        'record-action--danger',
        { mode: 'delete', kind: 'card', id: 'card-a', statementId: 'stmt-may' },
      ],
    ]);
    expect(document.querySelector('.record-actions.statement-actions')).not.toBeNull();
  });
});
