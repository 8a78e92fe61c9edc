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

interface Waiter {
  resolve: () => void;
  reject: (reason: unknown) => void;
}

interface Batch<Text> {
  text: Text;
  waiters: Waiter[];
}

export type SaveFunction<Text = string> = (text: Text) => Promise<void>;

/** Wraps a write of the stored text (whole, or in its pieces) into an ordered, coalescing save. */
export function createSaveQueue<Text = string>(write: (text: Text) => Promise<void> | void): SaveFunction<Text> {
  let next: Batch<Text> | undefined;
  let writing = false;

  async function drain(): Promise<void> {
    writing = true;
    while (next) {
      const batch = next;
      next = undefined;
      try {
        await write(batch.text);
        for (const waiter of batch.waiters) waiter.resolve();
      } catch (reason) {
        for (const waiter of batch.waiters) waiter.reject(reason);
      }
    }
    writing = false;
  }

  return (text) =>
    new Promise<void>((resolve, reject) => {
      if (next) next.text = text;
      else next = { text, waiters: [] };
      next.waiters.push({ resolve, reject });
      if (!writing) void drain();
    });
}
