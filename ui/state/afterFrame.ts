// The pause between two slices of the work a loaded payload leaves for after
// it is shown (freezing its long lists, writing their stored texts ahead).
// Paced by drawn frames rather than by tasks: WebKit draws only between tasks
// when it gets the chance, and a chain of back-to-back slices starved it, so
// the rows a page adds after its first frame waited seconds behind the whole
// payload's slices. One slice after each frame lets both go on together.

/** Settles after the next drawn frame; at once (a task later) while the page is hidden and draws none. */
export function afterFrame(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof requestAnimationFrame !== 'function' || document.visibilityState === 'hidden') {
      setTimeout(resolve, 0);
      return;
    }
    requestAnimationFrame(() => setTimeout(resolve, 0));
  });
}
