// The interface's own steps on the reference payload, timed one by one in Node (V8, as in
// Chromium): reading the stored text, normalising it, deriving the transactions and the
// dashboard's figures, one quick completion and writing the stored text again. It says where the
// time of a start or a change goes; bench/interface.mjs measures the same in the browser, whole.
//
//   node bench/pieces.mjs
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { runnerImport } from 'vite';

import { REFERENCE_TODAY, referencePayloadText } from './reference-payload.mjs';
import { median } from './timing.mjs';

const entry = path.resolve(path.dirname(fileURLToPath(import.meta.url)), 'pieces-entry.ts');
const RUNS = 7;

const { parseJson, normalizeState, buildTransactions, dashboardFigures, completeTransaction, freezeDeep, toStoredText } = (
  await runnerImport(entry)
).module;

/** Median duration of `run` in milliseconds, after one unmeasured run. */
function time(run) {
  run();
  const times = [];
  for (let i = 0; i < RUNS; i++) {
    const begun = performance.now();
    run();
    times.push(performance.now() - begun);
  }
  return median(times);
}

const text = referencePayloadText();
const state = freezeDeep(normalizeState(parseJson(text)));
const today = REFERENCE_TODAY;
const transactions = buildTransactions(state, today);
const open = transactions.find((row) => row.status !== 'completed' && row.kind === 'marketplace');
const period = { kind: 'days', days: 30 };

const rows = [
  ['JSON.parse, plain', () => JSON.parse(text)],
  ['parseJson (stored text to value)', () => parseJson(text)],
  ['normalizeState', () => normalizeState(JSON.parse(text))],
  ['structuredClone of the state', () => structuredClone(state)],
  ['JSON.stringify of the state', () => JSON.stringify(state)],
  ['buildTransactions', () => buildTransactions(state, today)],
  ['dashboardFigures (30 days, all)', () => dashboardFigures(state, today, transactions, period, 'all')],
  ['completeTransaction (one receivable)', () => completeTransaction(state, open, today)],
  ['stored text after it (kept member texts)', () => toStoredText(freezeDeep(completeTransaction(state, open, today)))],
];

console.log(`reference payload: ${(Buffer.byteLength(text) / 1_048_576).toFixed(1)} MiB, ${transactions.length} transactions; median of ${RUNS}`);
for (const [name, run] of rows) {
  // normalizeState's own time is the row less a plain parse.
  const ms = time(run);
  console.log(`${name.padEnd(40)} ${ms.toFixed(1).padStart(8)} ms`);
}
