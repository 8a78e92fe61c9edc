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

  it('rejects with a synchronous throw of the write', async () => {
    const save = createSaveQueue(() => {
      throw new Error('QuotaExceededError');
    });
    await expect(save('x')).rejects.toThrow('QuotaExceededError');
  });
});
