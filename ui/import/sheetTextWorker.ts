// The worker that makes a large worksheet part's text (see sheetText).

import { makeSheetText, type SheetTextRequest } from './sheetText';

self.onmessage = ({ data }: MessageEvent<SheetTextRequest>) => makeSheetText(data, (message) => self.postMessage(message));
