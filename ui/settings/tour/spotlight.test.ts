import { describe, expect, it } from 'vitest';
import { spotlightFrame } from './spotlight';

describe('the spotlight frame', () => {
  // A 1280 x 900 window.
  it.each([
    ['an element inside the window', { top: 100, left: 300, width: 400, height: 200 }, { top: 92, left: 292, width: 416, height: 216 }],
    ['an element at the top left corner', { top: 3, left: 0, width: 50, height: 40 }, { top: 8, left: 8, width: 66, height: 56 }],
    ['an element scrolled above the window', { top: -500, left: 260, width: 980, height: 300 }, { top: 8, left: 252, width: 996, height: 316 }],
    ['an element larger than the window', { top: -40, left: -20, width: 3000, height: 2400 }, { top: 8, left: 8, width: 1264, height: 884 }],
    ['an element exactly the window less 16', { top: 20, left: 20, width: 1248, height: 868 }, { top: 12, left: 12, width: 1264, height: 884 }],
  ])('%s', (_, rect, frame) => {
    expect(spotlightFrame(rect, 1280, 900)).toEqual(frame);
  });
});
