import type { RecordRef } from '../engine';

/** What the manage drawer does with a record. */
export type ManageMode = 'edit' | 'payment' | 'delete';

/** The record the manage drawer works on, set by the record pages; the root holds at most one. */
export type ManageTarget = RecordRef & { mode: ManageMode };
