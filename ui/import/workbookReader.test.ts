import { describe, expect, it, vi } from 'vitest';
import { TOO_LARGE_TO_OPEN_MESSAGE, readWorkbookGrid } from './workbookReader';

vi.mock('./sheetReader', () => ({
  readFirstSheet: () => {
    throw new RangeError('Invalid string length');
  },
}));

vi.mock('./workbookArchive', async (importOriginal) => ({
  ...(await importOriginal<typeof import('./workbookArchive')>()),
  unpackWorkbook: async () => ({}),
}));

describe('readWorkbookGrid', () => {
  it('says in Turkish that a part was too large to hold, instead of the engine\'s English', async () => {
    await expect(readWorkbookGrid(new Uint8Array())).rejects.toThrow(TOO_LARGE_TO_OPEN_MESSAGE);
  });
});
