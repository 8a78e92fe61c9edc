import { describe, expect, it, vi } from 'vitest';
import { buildWorkbook } from './fixtures/workbookBuilder';
import { TOO_LARGE_TO_OPEN_MESSAGE, readWorkbookGrid } from './workbookReader';

vi.mock('./sheetReader', () => ({
  readFirstSheet: () => {
    throw new RangeError('Invalid string length');
  },
}));

describe('readWorkbookGrid', () => {
  it('says in Turkish that a part was too large to hold, instead of the engine\'s English', async () => {
    await expect(readWorkbookGrid(buildWorkbook({ sheets: [{ name: 'sayfa', part: 'sheet1.xml', rows: [] }] }))).rejects.toThrow(TOO_LARGE_TO_OPEN_MESSAGE);
  });
});
