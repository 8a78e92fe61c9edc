import { describe, expect, it } from 'vitest';
import {
  findColumnIndex,
  normalizeHeader,
  parseAmountMinor,
  parseCellDate,
  parseOrderRows,
  pickCellByAliases,
  type CellValue,
} from './orderRows';

describe('header matching', () => {
  it.each<[CellValue, string]>([
    [undefined, ''],
    ['  Genel Toplam ', 'genel toplam'],
    ['Genel  Toplam', 'genel  toplam'],
    ['ID', 'ıd'],
    ['Id', 'ıd'],
    ['id', 'id'],
    ['SİPARİŞ', 'sipariş'],
    [42, '42'],
    [true, 'true'],
  ])('normalizeHeader(%j) is %j', (value, text) => {
    expect(normalizeHeader(value)).toBe(text);
  });

  it.each<[CellValue[], string[], number]>([
    [['Tarih', 'Id', 'Tedarikçi'], ['ID'], 1], // "Id" and "ID" both lower-case to "ıd"
    [['Tarih', 'id'], ['ID'], -1],
    [['Genel  Toplam'], ['Genel Toplam'], -1], // inner blanks are not collapsed
    [['Tedarikçi', 'x', 'Tedarikçi'], ['Tedarikçi'], 0],
    [['a', undefined, ' Ödeme Tipi '], ['Entegrasyon', 'Ödeme Tipi'], 2],
    [[], ['ID'], -1],
  ])('findColumnIndex(%j, %j) is %i', (header, texts, index) => {
    expect(findColumnIndex(header, texts)).toBe(index);
  });

  const header = ['Sipariş Numarası', 'ID', 'Platform Ref. No'];
  const references = ['ID', 'Sipariş Numarası', 'Platform Ref. No'];
  it.each<[CellValue[], CellValue]>([
    [['S-1', 'I-1', 'P-1'], 'I-1'],
    [['S-1', '', 'P-1'], 'S-1'],
    [[undefined, undefined, 'P-1'], 'P-1'],
    [[0, undefined], 0],
    [[], undefined],
  ])('pickCellByAliases picks from the first filled column of preference: %j', (row, value) => {
    expect(pickCellByAliases(row, header, references)).toBe(value);
  });
});

describe('parseAmountMinor', () => {
  it.each<[CellValue, number | undefined]>([
    [1234.5, 123450],
    ['1.234,56', 123456],
    ['1.234', 123400], // a lone group of three: thousands, as the Turkish layout writes them
    ['1.234.567,89', 123456789],
    ['-15,00', -1500],
    [0, 0],
    [-0.001, 0],
    ['-0,001', 0],
    [0.125, 13], // halves go up
    [-0.125, -12],
    ['  7,5 ', 750],
    ['1e3', 100000],
    ['1 234,00', undefined],
    ['₺100', undefined],
    ['100 TL', undefined],
    ['...', undefined],
    ['', undefined],
    ['0x10', undefined],
    ['Infinity', undefined],
    [Number.NaN, undefined],
    [Infinity, undefined],
    [1e14, undefined], // minor units past the safe-integer range
    ['1e400', undefined],
    [true, undefined],
    [new Date(0), undefined],
    [undefined, undefined],
    // Dots that cannot be thousands separators: read as such, these would be
    // ten to a hundred thousand times the amount written.
    ['12.5', undefined],
    ['1234.56', undefined],
    ['1,234.56', undefined],
    ['1.234,5.6', undefined],
    ['12.34,56', undefined],
    ['.5', undefined],
    ['0.500', undefined],
    ['1.', undefined],
  ])('%j gives %j', (value, amount) => {
    const minor = parseAmountMinor(value);
    expect(minor).toBe(amount);
    if (minor === 0) expect(Object.is(minor, -0)).toBe(false);
  });
});

describe('parseCellDate', () => {
  it.each<[CellValue, string | undefined]>([
    [new Date(Date.UTC(2026, 6, 6, 23, 59)), '2026-07-06'],
    [46209, '2026-07-06'],
    [46209.75, '2026-07-06'],
    ['2026-07-06 14:30', '2026-07-06'],
    [' 2026-07-06T14:30:00Z ', '2026-07-06'],
    ['2026-13-45', '2026-13-45'], // month and day are not tested against the calendar
    ['06.07.2026', undefined],
    ['26-07-06', undefined],
    [new Date(Number.NaN), undefined],
    [true, undefined],
    [undefined, undefined],
    [2958465, '9999-12-31'],
    [2958466, undefined], // the year 10000
    [-693959, '0000-01-01'],
    [-693960, undefined], // before the year 0000
    [new Date(Date.UTC(10000, 0, 1)), undefined],
    [1e20, undefined],
  ])('%j gives %j', (value, day) => {
    expect(parseCellDate(value)).toBe(day);
  });
});

describe('parseOrderRows', () => {
  const header = ['ID', 'Sipariş Numarası', 'Entegrasyon', 'Müşteri', 'Genel Toplam', 'Tarih', 'Eklenme Tarihi', 'Teslim Tarihi'];

  it('reads orders and issues by row number, the empty row in between included', () => {
    const result = parseOrderRows([
      header,
      [123456789, 'S-1', ' Trendyol ', 'Ayşe Yılmaz', '1.234,56', new Date(Date.UTC(2026, 6, 6)), 46210, '2026-07-09 10:00'],
      [undefined, 'S-2', 'HEPSİBURADA', 'x', 0, '06.07.2026'],
      [],
      ['R-4', undefined, undefined, undefined, '₺5'],
      ['R-5', undefined, 'N11', undefined, -250.5],
    ]);
    expect(result.orders).toEqual([
      {
        externalRef: '123456789',
        rawMarketplace: 'Trendyol',
        marketplaceKey: 'trendyol',
        amountMinor: 123456,
        orderDate: '2026-07-06',
        addedDate: '2026-07-07',
        deliveryDate: '2026-07-09',
        sourceRow: 2,
      },
      { externalRef: 'S-2', rawMarketplace: 'HEPSİBURADA', marketplaceKey: 'hepsiburada', amountMinor: 0, sourceRow: 3 },
      { externalRef: 'R-5', rawMarketplace: 'N11', marketplaceKey: 'n11', amountMinor: -25050, sourceRow: 6 },
    ]);
    expect(result.issues).toEqual([
      { rowNumber: 4, code: 'missing_reference' },
      { rowNumber: 4, code: 'missing_marketplace' },
      { rowNumber: 4, code: 'missing_amount' },
      { rowNumber: 5, code: 'missing_marketplace' },
      { rowNumber: 5, code: 'missing_amount' },
    ]);
    expect(Object.keys(result.orders[0])).toEqual([
      'externalRef', 'rawMarketplace', 'marketplaceKey', 'amountMinor', 'orderDate', 'addedDate', 'deliveryDate', 'sourceRow',
    ]);
  });

  it.each<[string, CellValue[], CellValue[], string[]]>([
    ['a header "id" is no reference column', ['id', 'Entegrasyon', 'Genel Toplam'], ['R-1', 'N11', 5], ['missing_reference']],
    ['"Id" is', ['Id', 'Entegrasyon', 'Genel Toplam'], ['R-1', 'N11', 5], []],
    ['two blanks in "Genel  Toplam" do not match', ['ID', 'Entegrasyon', 'Genel  Toplam'], ['R-1', 'N11', 5], ['missing_amount']],
    ['no known header at all', ['Ad', 'Soyad', 'Adres'], ['R-1', 'N11', 5], ['missing_reference', 'missing_marketplace', 'missing_amount']],
  ])('%s', (_, headerRow, row, codes) => {
    expect(parseOrderRows([headerRow, row]).issues.map((issue) => issue.code)).toEqual(codes);
  });

  it('takes the leftmost of two "Tedarikçi" columns and the next reference column when "ID" is empty', () => {
    const { orders } = parseOrderRows([
      ['Tedarikçi', 'ID', 'Sipariş Numarası', 'Tedarikçi', 'Genel Toplam'],
      ['Sol', '', 'S-9', 'Sağ', 1],
    ]);
    expect(orders).toMatchObject([{ externalRef: 'S-9', rawMarketplace: 'Sol' }]);
  });

  it('gives each row the day of its own date, however many rows share a day or lie on either side of a midnight', () => {
    const dates: [CellValue, string | undefined][] = [
      [new Date(Date.UTC(2026, 6, 6, 23, 59)), '2026-07-06'],
      [new Date(Date.UTC(2026, 6, 7, 0, 0)), '2026-07-07'],
      [new Date(Date.UTC(2026, 6, 6, 0, 1)), '2026-07-06'],
      [46209.99, '2026-07-06'],
      [46210, '2026-07-07'],
      [new Date(Date.UTC(1970, 0, 1, 1)), '1970-01-01'],
      [new Date(Date.UTC(1969, 11, 31, 23)), '1969-12-31'],
      [25568.5, '1969-12-31'],
      [2958465.9, '9999-12-31'],
      [2958466.1, undefined],
      [-693959, '0000-01-01'],
      [-693959.5, undefined],
      [new Date(Number.NaN), undefined],
    ];
    const { orders } = parseOrderRows([['ID', 'Entegrasyon', 'Genel Toplam', 'Tarih'], ...dates.map(([date], i) => [`R-${i}`, 'N11', 1, date])]);
    expect(orders.map((order) => order.orderDate)).toEqual(dates.map(([, day]) => day));
  });

  it('gives nothing for an empty grid or a header alone', () => {
    expect(parseOrderRows([])).toEqual({ orders: [], issues: [] });
    expect(parseOrderRows([header])).toEqual({ orders: [], issues: [] });
  });
});
