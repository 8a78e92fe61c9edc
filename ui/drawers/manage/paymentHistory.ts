import { formatDay } from '../../state/days';
import { recordEntries } from '../../state/listEntries';
import { ISO_DAY_PATTERN, type PaymentEntry } from '../../state/types';

export const isDayEntry = (entry: PaymentEntry) => typeof entry.date === 'string' && ISO_DAY_PATTERN.test(entry.date);

/**
 * The latest day first, entries of one day in their stored order. An entry
 * whose date is not a day (a restored payload may hold one) cannot be placed
 * among them, so it comes last, in stored order too.
 */
export function historyInOrder(entries: readonly PaymentEntry[]): PaymentEntry[] {
  // A restored list may hold a null or a number where an entry belongs: nothing to list.
  const listed = recordEntries(entries);
  const dated = listed.filter(isDayEntry).sort((a, b) => (a.date < b.date ? 1 : a.date > b.date ? -1 : 0));
  return [...dated, ...listed.filter((entry) => !isDayEntry(entry))];
}

/** "05 Temmuz 2026" for a day, whatever the machine's zone; any other text as stored. */
export function historyDayText(entry: PaymentEntry): string {
  return isDayEntry(entry) ? formatDay(entry.date, { day: '2-digit', month: 'long', year: 'numeric' }) : String(entry.date);
}
