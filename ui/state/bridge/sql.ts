// Binding of the host's SQL service. Answers are passed on as the service
// gives them; refusals reject with the host's text.

import { invoke } from './invoke';

/** A text value of a statement given as the pieces it is made of (a stored payload). */
export { longText as textInPieces } from './invoke';

/** Opens (or reopens) a database by URL; answers the name to use as `db`. */
export function loadDatabase(url: string): Promise<string> {
  return invoke<string>('plugin:sql|load', { db: url });
}

/** Runs a query; answers its rows, each an object keyed by column name. */
export function select<Row>(db: string, query: string, values: unknown[] = []): Promise<Row[]> {
  return invoke<Row[]>('plugin:sql|select', { db, query, values });
}

/**
 * Runs a query whose long text values the caller only parses as JSON; a large
 * one may come with its characters beyond U+00FF as JSON escapes (see `invoke`).
 */
export function selectJson<Row>(db: string, query: string, values: unknown[] = []): Promise<Row[]> {
  return invoke<Row[]>('plugin:sql|select', { db, query, values }, { jsonTexts: true });
}

/** Runs a statement; answers the rows affected and the last inserted row id. */
export function execute(db: string, query: string, values: unknown[] = []): Promise<[number, number]> {
  return invoke<[number, number]>('plugin:sql|execute', { db, query, values });
}
