import { describe, expect, it } from 'vitest';
import { createSaveQueue } from './saveQueue';

/** A write whose completions the test releases one by one. */
function controlledWrite() {
  const started: string[] = [];
  const stored: string[] = [];
  const pending: { text: string; finish: (error?: string) => void }[] = [];
  const write = (text: string) =>
    new Promise<void>((resolve, reject) => {
      started.push(text);
      pending.push({
        text,
        finish: (error) => {
          if (error) reject(error);
          else {
            stored.push(text);
            resolve();
          }
        },
      });
    });
  const settle = async (error?: string) => {
    pending.shift()!.finish(error);
    await new Promise((r) => setTimeout(r, 0));
  };
  return { write, started, stored, settle };
}

describe('createSaveQueue', () => {
  it('writes one at a time and coalesces a burst to its newest payload', async () => {
    const io = controlledWrite();
    const save = createSaveQueue(io.write);
    const settled: string[] = [];
    const track = (name: string, p: Promise<void>) => p.then(() => settled.push(name), () => settled.push(`${name}!`));

    track('a', save('a'));
    track('b', save('b'));
    track('c', save('c'));
    await new Promise((r) => setTimeout(r, 0));
    expect(io.started).toEqual(['a']);

    await io.settle();
    expect(settled).toEqual(['a']);
    expect(io.started).toEqual(['a', 'c']);

    await io.settle();
    expect(settled).toEqual(['a', 'b', 'c']);
    expect(io.stored).toEqual(['a', 'c']);
  });

  it('rejects exactly the callers of a failed write and goes on with newer saves', async () => {
    const io = controlledWrite();
    const save = createSaveQueue(io.write);
    const outcome = (p: Promise<void>) => p.then(() => 'ok', (reason: unknown) => reason);
    const first = outcome(save('a'));
    const second = outcome(save('b'));
    const third = outcome(save('c'));
    await io.settle('disk full');
    expect(await first).toBe('disk full');
    await io.settle();
    expect([await second, await third]).toEqual(['ok', 'ok']);
    expect(io.stored).toEqual(['c']);

    const later = outcome(save('d'));
    await io.settle();
    expect(await later).toBe('ok');
    expect(io.stored).toEqual(['c', 'd']);
  });

  it('tells each caller once that its payload was handed over: when the write says so, else as it settles; at once behind another write', async () => {
    const told: string[] = [];
    const handOvers: (() => void)[] = [];
    const finishes: ((error?: string) => void)[] = [];
    const save = createSaveQueue((_: string, handedOver: () => void) => {
      handOvers.push(handedOver);
      return new Promise<void>((resolve, reject) => finishes.push((error) => (error ? reject(error) : resolve())));
    });
    const tell = (name: string) => () => told.push(name);
    const next = () => new Promise((r) => setTimeout(r, 0));

    const a = save('a', tell('a'));
    expect(told).toEqual([]);
    const b = save('b', tell('b'));
    const c = save('c', tell('c'));
    expect(told).toEqual(['b', 'c']);
    handOvers[0]();
    handOvers[0]();
    expect(told).toEqual(['b', 'c', 'a']);
    finishes[0]();
    await a;
    await next();

    const d = save('d', tell('d'));
    expect(told).toEqual(['b', 'c', 'a', 'd']);
    finishes[1]();
    await Promise.all([b, c]);
    await next();
    finishes[2]();
    await d;
    await next();

    const e = save('e', tell('e')).catch(() => undefined);
    expect(told).toHaveLength(4);
    finishes[3]('disk full');
    await e;
    expect(told).toEqual(['b', 'c', 'a', 'd', 'e']);
  });

  it('rejects with a synchronous throw of the write', async () => {
    const save = createSaveQueue(() => {
      throw new Error('QuotaExceededError');
    });
    await expect(save('x')).rejects.toThrow('QuotaExceededError');
  });
});
