import { describe, expect, it } from 'vitest';
import { isDateFormat } from './numberFormats';

describe('isDateFormat', () => {
  it.each<[number, string | undefined, boolean]>([
    [14, undefined, true],
    [22, undefined, true],
    [47, undefined, true],
    [0, undefined, false],
    [4, undefined, false],
    [49, undefined, false],
    [164, 'dd.mm.yyyy', true],
    [164, 'd/m/yy\\ h:mm AM/PM', true],
    [164, '[$-41F]dd\\ mmmm\\ yyyy\\ dddd;@', true],
    [164, '[h]:mm:ss', true],
    [164, 'yyyy-mm-dd"T"hh:mm', true],
    [164, '[Red]dd/mm/yyyy', true],
    [164, '#,##0.00\\ "₺"', false],
    [164, '0.00%', false],
    [164, 'General', false],
    [164, '@', false],
    [164, '"Tarih: "@', false],
    [164, '"dd/mm/yyyy"', false], // only a literal
    [14, '#,##0', false], // a workbook may give a built-in id its own code
  ])('format %i %j is a date: %s', (id, code, date) => {
    expect(isDateFormat(id, code)).toBe(date);
  });
});
