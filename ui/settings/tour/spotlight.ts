// Where the spotlight frame stands: 8 pixels outside the element on every
// side, never closer than 8 pixels to the window's top or left edge, and
// never wider or taller than the window less 16 pixels.

export interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

const MARGIN = 8;

export function spotlightFrame(rect: Box, innerWidth: number, innerHeight: number): Box {
  return {
    top: Math.max(MARGIN, rect.top - MARGIN),
    left: Math.max(MARGIN, rect.left - MARGIN),
    width: Math.min(innerWidth - 2 * MARGIN, rect.width + 2 * MARGIN),
    height: Math.min(innerHeight - 2 * MARGIN, rect.height + 2 * MARGIN),
  };
}

/** The element's rectangle when it has a size; a missing or empty element gives none. */
export function measuredBox(element: Element | null): Box | undefined {
  if (!element) return undefined;
  const { top, left, width, height } = element.getBoundingClientRect();
  return width > 0 && height > 0 ? { top, left, width, height } : undefined;
}

export function sameBox(a: Box | undefined, b: Box | undefined): boolean {
  return a === b || (!!a && !!b && a.top === b.top && a.left === b.left && a.width === b.width && a.height === b.height);
}
