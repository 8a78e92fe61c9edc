// States that nothing can change. The root shows a state, keeps the one
// before it for undo and hands both to the store; all three share every
// record that a change did not touch, instead of deep copies of a payload
// that may hold a hundred thousand orders. Sharing is sound only while no
// shared object is ever changed, so every state the root takes is frozen
// here, all the way down: a stray in-place change then fails loudly at its
// source instead of silently altering the undo step or the stored text.
//
// Freezing a hundred thousand records, and then their list, takes WebKit's
// engine half a second, and even a year's receivables and debts without the
// orders take it 25 to 60 ms, so a loaded payload's lists are frozen after its
// first frame, the shortest first and a slice of records at a time
// (`freezeDeepSoon`). Until a list is done it does not count as frozen deep,
// nor does anything holding it, so nothing relies on it being frozen before it is.

const frozenDeep = new WeakSet<object>();
/** Lists whose records are still being frozen a slice at a time. */
const freezingLater = new WeakSet<object>();

/** Records frozen between two pauses. */
const RECORDS_PER_SLICE = 4000;

function isObject(value: unknown): value is object {
  return typeof value === 'object' && value !== null;
}

/**
 * Freezes the value and everything it holds but the lists still frozen later;
 * answers whether it is now frozen all the way down. `later` collects the
 * lists met, to be frozen later.
 */
function freezeAll(value: unknown, later?: unknown[][]): boolean {
  if (!isObject(value) || frozenDeep.has(value)) return true;
  if (freezingLater.has(value)) return false;
  if (later && Array.isArray(value) && value.length > 0) {
    freezingLater.add(value);
    later.push(value);
    return false;
  }
  let whole = true;
  for (const member of Object.values(value)) whole = freezeAll(member, later) && whole;
  Object.freeze(value);
  if (whole) frozenDeep.add(value);
  return whole;
}

/**
 * Freezes the value and everything it holds, and gives it back. Parts that
 * were frozen here before are not walked again, so freezing the next state
 * of a change costs only what the change made new.
 */
export function freezeDeep<T>(value: T): T {
  freezeAll(value);
  return value;
}

/**
 * Freezes the value at once as freezeDeep does, except its lists: their
 * records are frozen a slice at a time with a pause before each, the shortest
 * lists first, and each list itself once its records are; settles once
 * everything is frozen.
 */
export function freezeDeepSoon(value: unknown, pause: () => Promise<void>): Promise<void> {
  const later: unknown[][] = [];
  freezeAll(value, later);
  later.sort((a, b) => a.length - b.length);
  return (async () => {
    for (const list of later) {
      for (let start = 0; start < list.length; start += RECORDS_PER_SLICE) {
        await pause();
        for (let i = start; i < Math.min(start + RECORDS_PER_SLICE, list.length); i++) freezeAll(list[i]);
      }
      freezingLater.delete(list);
      freezeAll(list);
    }
  })();
}

/** Whether freezeDeep has frozen this value with everything in it. */
export function isFrozenDeep(value: unknown): boolean {
  return !isObject(value) || frozenDeep.has(value);
}
