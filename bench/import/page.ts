// The benchmark page: what the runner calls inside Chromium.
import { applyOrderImport } from '../../ui/import/applyOrderImport';
import { readOrderWorkbook } from '../../ui/import/readOrderWorkbook';
import { compareParsers } from './parsers';
import { orderListWorkbook } from './orderList';
import { importIntoLargeState } from './largeImport';

declare global {
  interface Window {
    bench: Record<string, (...args: never[]) => unknown>;
  }
}

const MEDIA_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';
let file: File | undefined;

function toBase64(bytes: Uint8Array): string {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(text);
}

async function timed<T>(work: () => Promise<T>): Promise<{ ms: number; result: T }> {
  const started = performance.now();
  const result = await work();
  return { ms: performance.now() - started, result };
}

window.bench = {
  /** The generated order list, for the runner to store and serve. */
  orderList: (orders: number) => toBase64(orderListWorkbook(orders)),
  /** Fetches the served order list and loads both readers' code, so neither read pays for loading. */
  prepare: async () => {
    file = new File([await (await fetch('./orders.xlsx')).blob()], 'orders.xlsx', { type: MEDIA_TYPE });
    await Promise.all([import('../../ui/import/workbookReader'), import('@e965/xlsx')]);
    return file.size;
  },
  ours: async () => {
    const { ms, result } = await timed(() => readOrderWorkbook(file!));
    return { ms, orders: result.orders.length, issues: result.issues.length };
  },
  sheetjs: async () => {
    const XLSX = await import('@e965/xlsx');
    const { ms, result } = await timed(async () => {
      const workbook = XLSX.read(new Uint8Array(await file!.arrayBuffer()), { type: 'array', dense: true, cellDates: true });
      return XLSX.utils.sheet_to_json<unknown[]>(workbook.Sheets[workbook.SheetNames[0]], { header: 1 });
    });
    return { ms, rows: result.length };
  },
  apply: (existing: number, incoming: number, runs: number) => importIntoLargeState(applyOrderImport, existing, incoming, runs),
  compareParsers: (orders: number, runs: number) => compareParsers(orderListWorkbook(orders), runs),
};
