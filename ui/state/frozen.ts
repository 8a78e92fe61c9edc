// States that nothing can change. The root shows a state, keeps the one
// before it for undo and hands both to the store; all three share every
// record that a change did not touch, instead of deep copies of a payload
// that may hold a hundred thousand orders. Sharing is sound only while no
// shared object is ever changed, so every state the root takes is frozen
// here, all the way down: a stray in-place change then fails loudly at its
// source instead of silently altering the undo step or the stored text.

const frozenDeep = new WeakSet<object>();

function isObject(value: unknown): value is object {
  return typeof value === 'object' && value !== null;
}

/**
 * Freezes the value and everything it holds, and gives it back. Parts that
 * were frozen here before are not walked again, so freezing the next state
 * of a change costs only what the change made new.
 */
export function freezeDeep<T>(value: T): T {
  if (!isObject(value) || frozenDeep.has(value)) return value;
  for (const member of Object.values(value)) freezeDeep(member);
  Object.freeze(value);
  frozenDeep.add(value);
  return value;
}

/** Whether freezeDeep has frozen this value with everything in it. */
export function isFrozenDeep(value: unknown): boolean {
  return !isObject(value) || frozenDeep.has(value);
}
