import { afterEach, describe, expect, it, vi } from 'vitest';
import { afterFrame } from './afterFrame';

/** Frames drawn only when the test says so. */
function stubFrames(visibilityState: 'visible' | 'hidden') {
  const frames: (() => void)[] = [];
  vi.stubGlobal('document', { visibilityState });
  vi.stubGlobal('requestAnimationFrame', (run: () => void) => frames.push(run));
  return () => frames.splice(0).forEach((run) => run());
}

const settledWithin = (promise: Promise<void>, ms: number) =>
  Promise.race([promise.then(() => true), new Promise<boolean>((resolve) => setTimeout(() => resolve(false), ms))]);

describe('the pause between slices of background work', () => {
  afterEach(() => vi.unstubAllGlobals());

  it.each([
    ['a shown page', 'visible', false],
    ['a hidden page, which draws no frame', 'hidden', true],
  ] as const)('for %s settles before any frame is drawn: %s', async (_, visibility, withoutFrame) => {
    const drawFrame = stubFrames(visibility);
    const pause = afterFrame();
    expect(await settledWithin(pause, 20)).toBe(withoutFrame);
    drawFrame();
    expect(await settledWithin(pause, 20)).toBe(true);
  });
});
