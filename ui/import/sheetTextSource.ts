// Where a part's text is made (see sheetText): in a worker for a large
// entry, so the page parses each piece while the next is being made (and a
// large part's text costs the page no decoding); on the page for a small one,
// or where there are no workers (Node).

import { isSmallEntry } from './entryInflation';
import { makeSheetText, type SheetTextMessage, type SheetTextRequest } from './sheetText';
import SheetTextWorker from './sheetTextWorker?worker&inline';
import type { ZipEntry } from './zipDirectory';

export interface SheetTextHandlers {
  inflated(bytes: number): void;
  text(text: string): void;
  dimension(): void;
}

export type SheetTextEnd = Extract<SheetTextMessage, { kind: 'end' }>;

/** Thrown for an entry whose data does not inflate. */
export class DamagedEntryError extends Error {}

/** A worker started ahead of its part, with whether it failed while it waited. */
class StartedWorker {
  failed = false;

  constructor(readonly worker: Worker) {
    worker.onerror = () => {
      this.failed = true;
    };
  }
}

// Workers started while the file itself is still being read, so that their
// start (a good part of the wait for a large part's first piece) overlaps it:
// taken by the first large parts read.
const started: StartedWorker[] = [];

/** Starts `count` workers ahead of the large parts a read is about to make. */
export function startSheetTextWorkers(count: number): void {
  if (typeof Worker === 'undefined') return;
  while (started.length < count) started.push(new StartedWorker(new SheetTextWorker()));
}

/** Ends the workers started ahead that no part took. */
export function stopUnusedSheetTextWorkers(): void {
  for (const { worker } of started.splice(0)) worker.terminate();
}

/**
 * Makes the entry's text, handing each piece to the handlers as it comes (on
 * the page's own turns, so the page stays responsive between pieces). A
 * handler that throws stops the making, and the promise rejects with its error.
 */
export function readSheetText(entry: ZipEntry, repaired: boolean, handlers: SheetTextHandlers): Promise<SheetTextEnd> {
  return new Promise((resolve, reject) => {
    let finished = false;
    let stop = () => {};
    const finish = (settle: () => void) => {
      finished = true;
      stop();
      settle();
    };
    const receive = (message: SheetTextMessage) => {
      if (finished) return;
      try {
        if (message.kind === 'inflated') handlers.inflated(message.bytes);
        else if (message.kind === 'text') handlers.text(message.text);
        else if (message.kind === 'dimension') handlers.dimension();
        else if (message.kind === 'end') finish(() => resolve(message));
        else finish(() => reject(new DamagedEntryError()));
      } catch (error) {
        finish(() => reject(error));
      }
    };
    const request: SheetTextRequest = { data: entry.data, compression: entry.compression, declaredSize: entry.declaredSize, crc: entry.crc, repaired };
    if (isSmallEntry(entry) || typeof Worker === 'undefined') {
      // After the caller's own code, which sets up what the handlers feed.
      queueMicrotask(() => makeSheetText(request, receive));
      return;
    }
    const ahead = started.pop();
    const worker = ahead?.worker ?? new SheetTextWorker();
    stop = () => worker.terminate();
    worker.onmessage = ({ data }: MessageEvent<SheetTextMessage>) => receive(data);
    // What kills a worker is running out of memory: the text is too large to hold.
    const failed = () => finish(() => reject(new RangeError('the worksheet text could not be made')));
    worker.onerror = failed;
    if (ahead?.failed) {
      failed();
      return;
    }
    // A copy goes to the worker: the archive's own buffer stays with the page.
    const data = entry.data.slice();
    worker.postMessage({ ...request, data }, [data.buffer]);
  });
}
