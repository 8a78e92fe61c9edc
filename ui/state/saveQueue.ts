// Puts the saves of one store in order. The root starts a save for every
// change without waiting for the previous one; were the writes left to race,
// an older payload could land after a newer one and the user's last change
// would be lost on the next start.
//
// One write runs at a time. Saves that arrive meanwhile wait together, and
// only the newest of them is written: every payload is the whole state, so a
// newer one includes everything an older one held. Each caller's promise
// settles with the write that carried a payload at least as new as its own,
// resolving when that write succeeds and rejecting with its error.
//
// A caller may also ask to hear when its payload has been handed over: when
// the write that carries it says so (a store whose requests have all been
// taken), at the latest when that write settles. A save that has to wait for
// another write hears it at once: nothing of it leaves before that write ends.

interface Waiter {
  resolve: () => void;
  reject: (reason: unknown) => void;
  handedOver?: () => void;
}

interface Batch<Text> {
  text: Text;
  waiters: Waiter[];
}

export type SaveFunction<Text = string> = (text: Text, handedOver?: () => void) => Promise<void>;

/** Tells each waiter of a batch, once, that its payload has been handed over. */
function handOver(waiters: Waiter[]): void {
  for (const waiter of waiters) {
    const told = waiter.handedOver;
    waiter.handedOver = undefined;
    told?.();
  }
}

/**
 * Wraps a write of the stored text (whole, or in its pieces) into an ordered,
 * coalescing save. The write gets the text and the call that tells its
 * callers that the text has been handed over.
 */
export function createSaveQueue<Text = string>(write: (text: Text, handedOver: () => void) => Promise<void> | void): SaveFunction<Text> {
  let next: Batch<Text> | undefined;
  let writing = false;

  async function drain(): Promise<void> {
    writing = true;
    while (next) {
      const batch = next;
      next = undefined;
      try {
        await write(batch.text, () => handOver(batch.waiters));
        handOver(batch.waiters);
        for (const waiter of batch.waiters) waiter.resolve();
      } catch (reason) {
        handOver(batch.waiters);
        for (const waiter of batch.waiters) waiter.reject(reason);
      }
    }
    writing = false;
  }

  return (text, handedOver) =>
    new Promise<void>((resolve, reject) => {
      if (next) next.text = text;
      else next = { text, waiters: [] };
      next.waiters.push({ resolve, reject, handedOver: writing ? undefined : handedOver });
      if (writing) handedOver?.();
      else void drain();
    });
}
