// Small helpers for measuring: waiting, polling, percentiles.
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Polls `ready` every `everyMs` until it gives true; fails after `timeoutMs`. */
export async function waitUntil(what, ready, timeoutMs = 30_000, everyMs = 10) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (await ready()) return;
    await sleep(everyMs);
  }
  throw new Error(`timed out waiting for ${what}`);
}

/** The value below which `p` percent of the samples lie (nearest rank). */
export function percentile(samples, p) {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.max(0, Math.ceil((p / 100) * sorted.length) - 1)];
}

export const median = (samples) => percentile(samples, 50);

/** In the page: whether the dashboard shows its first figure, the net cash effect. */
export const FIGURES_SHOWN = "Boolean(document.querySelector('.dashboard-page .net-panel > strong')?.textContent)";
