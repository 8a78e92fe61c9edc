// The order list both the browser and the desktop tests import: a generated
// .xlsx workbook whose figures are worked out by hand below.
//
// 8 orders of "Trendyol" (the demo marketplace: Tuesdays, 7 days) and
// "Kuzey Pazar" (a new one), plus a row without a reference. With the 15 July
// holiday, and Kuzey Pazar's payout weekday set to Friday, the payouts are
//   Trendyol     14 Jul: TY-1, TY-2, TY-4 = 1.250,50 + 800 + 99,99 = 2.150,49
//   Kuzey Pazar  17 Jul: KP-1, KP-2, KP-4 = 300 + 200 + 400         =   900,00
//   Trendyol     21 Jul: TY-3                                       = 1.000,00
//   Kuzey Pazar  10 Jul: KP-3                                       =   150,00
// in all 4.200,49, an average of 525,06 (420.049 / 8, rounded). Left on the
// new marketplace's Tuesday, Kuzey Pazar's are 450,00 on 14 Jul (KP-1, KP-3)
// and 600,00 on 21 Jul (KP-2, KP-4).
import { buildWorkbook, type CellSpec } from '../ui/import/fixtures/workbookBuilder';

const JULY_1 = 46204; // the serial day of 2026-07-01
const text = (v: string): CellSpec => ({ v, t: 'inlineStr' });
const day = (dayOfJuly: number): CellSpec => ({ v: JULY_1 + dayOfJuly - 1, s: 1 });

export function orderList(): Buffer {
  const row = (ref: string | undefined, market: string, amount: CellSpec, ordered: number, delivered?: number) => [
    ref === undefined ? undefined : text(ref), text(market), text('Gizli Müşteri'), amount, day(ordered), delivered ? day(delivered) : undefined,
  ];
  const rows = [
    ['ID', 'Entegrasyon', 'Müşteri', 'Genel Toplam', 'Tarih', 'Teslim Tarihi'].map(text),
    row('TY-1', 'Trendyol', text('1.250,50'), 1, 3),
    row('TY-2', 'Trendyol', { v: 800 }, 7, 9),
    row('KP-1', 'Kuzey Pazar', { v: 300 }, 6),
    row('KP-2', 'Kuzey Pazar', { v: 200 }, 8, 10),
    row(undefined, 'Kuzey Pazar', { v: 50 }, 8),
    row('TY-3', 'Trendyol', { v: 1000 }, 8, 10),
    row('KP-3', 'KUZEY PAZAR', { v: 150 }, 1),
    row('TY-4', 'Trendyol', { v: 99.99 }, 2),
    row('KP-4', 'Kuzey Pazar', { v: 400 }, 9),
  ];
  // A notes column the import leaves alone, long enough (over half a megabyte
  // of XML in all) that the first sheet's text is made in a worker.
  const note = text('Kargoya verildi. '.repeat(4_000));
  const withNotes = rows.map((cells, index) => [...cells, index === 0 ? text('Notlar') : note]);
  // A second sheet of old orders, which the import leaves alone: large enough
  // (over a megabyte of XML) that the archive is inflated off the page's thread.
  const archive = Array.from({ length: 10_000 }, (_, i) => row(`ESKİ-${i}`, 'Trendyol', { v: 1 }, 1));
  return Buffer.from(
    buildWorkbook({
      sheets: [
        { name: 'sayfa', part: 'sheet1.xml', rows: withNotes, dimension: 'A1' },
        { name: 'arşiv', part: 'sheet2.xml', rows: [rows[0], ...archive] },
      ],
      cellStyles: [0, 14],
    }),
  );
}

