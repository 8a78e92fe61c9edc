// A marketplace order list as large as a busy shop's year: 100,000 orders in
// 12 columns, texts in the shared-string table and three date-formatted
// columns, as the marketplaces' exports write them.

import { buildWorkbook, SharedStrings, type RowSpec } from '../../ui/import/fixtures/workbookBuilder';

const HEADERS = [
  'ID', 'Sipariş Numarası', 'Entegrasyon', 'Müşteri', 'Şehir', 'Ürün', 'Adet',
  'Genel Toplam', 'Tarih', 'Eklenme Tarihi', 'Teslim Tarihi', 'Ödeme Tipi',
];
const CHANNELS = ['Trendyol', 'Hepsiburada', 'N11', 'Amazon', 'Pazarama', 'Çiçeksepeti'];
const CITIES = ['İstanbul', 'Ankara', 'İzmir', 'Bursa', 'Antalya', 'Konya', 'Kayseri', 'Eskişehir'];
const PAYMENTS = ['Kredi Kartı', 'Havale', 'Kapıda Ödeme'];
const DATE_STYLE = 1; // numFmt 14, the built-in short date
const FIRST_SERIAL = 46023; // 2026-01-01

export function orderListWorkbook(orders: number): Uint8Array {
  const strings = new SharedStrings();
  const rows: RowSpec[] = [HEADERS.map((text) => strings.cell(text))];
  for (let i = 0; i < orders; i++) {
    const serial = FIRST_SERIAL + (i % 300);
    rows.push([
      { v: 100000 + i },
      strings.cell(`TY-${(7_000_000 + i * 7).toString(36).toUpperCase()}`),
      strings.cell(CHANNELS[i % CHANNELS.length]),
      strings.cell(`Müşteri ${i % 5000}`),
      strings.cell(CITIES[i % CITIES.length]),
      strings.cell(`Ürün ${i % 800}`),
      { v: 1 + (i % 4) },
      { v: ((i * 7919) % 250000) / 100 + 19.9 },
      { v: serial + 0.4375, s: DATE_STYLE },
      { v: serial + 1, s: DATE_STYLE },
      i % 10 === 0 ? undefined : { v: serial + 3, s: DATE_STYLE },
      strings.cell(PAYMENTS[i % PAYMENTS.length]),
    ]);
  }
  const last = `L${orders + 1}`;
  return buildWorkbook({
    sheets: [{ name: 'sayfa', part: 'sheet1.xml', rows, dimension: `A1:${last}` }],
    sharedStrings: strings.list,
    cellStyles: [0, 14],
  });
}
