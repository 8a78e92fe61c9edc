import { useId } from 'react';
import type { Transaction } from '../engine';
import { singleClick } from './singleClick';

export interface CompletionIds {
  /** The element that names the item (its name and detail). */
  item: string;
  /** The element that shows its amount. */
  amount: string;
}

/** Ids for a row's item and amount, which its completion button is described by. */
export function useCompletionIds(): CompletionIds {
  const id = useId();
  return { item: `${id}-item`, amount: `${id}-amount` };
}

interface CompletionButtonProps {
  row: Transaction;
  ids: CompletionIds;
  className: string;
  markComplete: (row: Transaction) => void;
}

/**
 * The quick completion of a row. It reads the same on every row and pays the whole item off, so
 * it is described by what it completes: the item and its amount.
 */
export function CompletionButton({ row, ids, className, markComplete }: CompletionButtonProps) {
  return (
    <button type="button" className={className} aria-describedby={`${ids.item} ${ids.amount}`} onClick={singleClick(() => markComplete(row))}>
      {row.direction === 'in' ? 'Tahsil edildi' : 'Ödendi'}
    </button>
  );
}
