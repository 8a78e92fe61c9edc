// The page side of the invoke bridge: the one module that calls the desktop
// host. Every native service binding (sql, dialog, fs, opener) goes through
// `invoke`; nothing else touches the host's bridge object. The SQL binding and
// this module are part of the page's main script, so that the stored state's
// first read leaves without waiting for a fetch of its own; the other bindings
// are loaded on demand.
//
// Contract with the host (the host implements the other side):
//
// - At document start, in the top frame only, the host injects a page script
//   that defines `window.__PELVAR_BRIDGE__`, a frozen object with one method:
//     invoke(cmd: string,
//            payload?: Record<string, unknown> | Uint8Array,
//            options?: { headers?: Record<string, string> }): Promise<unknown>
//   `payload` is the command's JSON arguments, or a Uint8Array raw request
//   body (plugin:fs|write_text_file sends the file's UTF-8 bytes with the
//   headers `path`, the path as a URI component, and `options`, "{}").
// - The same object's `longText(pieces: string[])` gives a value that stands in
//   the arguments for the one text its pieces form, joined: the script carries
//   the pieces as that text without laying it out in one piece in the page. A
//   piece with a lone surrogate is refused like such a text.
// - The same object's `settled()` is the host's own, not the page's: it resolves
//   once every request sent has been answered (a file dialog's aside), and the
//   host waits for it (for a few seconds at most) before it closes the window,
//   so that a save the page has begun is not cut off between its requests.
// - The promise resolves with the answer's JSON value, or with a Uint8Array
//   when the host answers bytes (plugin:fs|read_text_file). It rejects with a
//   plain string, never an Error: the host's refusal or failure text, such as
//   "Command plugin:sql|execute not allowed by ACL".
// - The injected script sends every request as a `fetch` POST to the bridge
//   address pelvar://localhost/.pelvar/invoke, with the headers
//   `Pelvar-Invoke-Key` (the per-process random invoke key baked into the
//   script) and `Pelvar-Command` (the command key, percent-encoded). The host
//   checks both before it reads the body, which is bytes the host parses
//   itself under its own limits: one line of JSON, a line feed, then a tail.
//   For JSON arguments the line is {"texts":[n, ...],"args":<args>}, where
//   every text longer than 1024 characters travels in the tail as its UTF-8
//   bytes (n bytes each, in order) and stands in `args` as U+0000 followed by
//   its index; a short text that itself begins with U+0000 gets one more in
//   front. For a raw body the line is {"headers":{...}} and the tail is the
//   bytes. `args` must be plain JSON data; the script refuses a BigInt and a
//   text with a lone surrogate, and the host refuses nesting deeper than 64
//   levels, more than 2^20 values and bodies over 256 MiB, each with the
//   text "invalid arguments for <cmd>: <why>". A request without the right
//   key is dropped (the promise rejects with "The desktop host did not
//   answer <cmd>"). The host's answer is framed the same way: the line
//   {"ok":true,"texts":[n, ...],"value":<json>} with the value's long texts
//   (over 1024 bytes) in the tail and placeholders in their places,
//   {"ok":true,"bytes":n} with the raw bytes in the tail, or
//   {"ok":false,"error":"<text>"}, which the script turns into resolve/reject.
// - `options.jsonTexts`: the caller reads the answer's long texts only as JSON
//   (the stored payload's parse). A text of an answer large enough to come
//   deflated then comes with every character beyond U+00FF written as its JSON
//   escape, which parses to the same value, and a text that does not parse
//   still does not; the page holds it one byte a character, half the memory to
//   lay out and to parse. Without it every text is exactly the host's.
// - The interface counts as running inside the host exactly when
//   `window.__PELVAR_BRIDGE__` is present on the global window object.

export type InvokePayload = Record<string, unknown> | Uint8Array;

export interface InvokeOptions {
  headers?: Record<string, string>;
  /** The answer's long texts are only parsed as JSON: they may come with characters beyond U+00FF escaped. */
  jsonTexts?: boolean;
}

export interface PelvarBridge {
  invoke(cmd: string, payload?: InvokePayload, options?: InvokeOptions): Promise<unknown>;
  longText?(pieces: readonly string[]): unknown;
}

declare global {
  interface Window {
    __PELVAR_BRIDGE__?: PelvarBridge;
  }
}

/** Rejection text when the page is not inside the host at all. */
export const NO_BRIDGE_TEXT = 'Masaüstü uygulamasının köprüsü bu sayfada bulunmuyor.';

/**
 * Sends one command to the host. Resolves with its answer; rejects with the
 * host's plain text. The bridge object is looked up at every call, not cached,
 * so the lookup stays correct whatever loaded this module first.
 */
export async function invoke<T = unknown>(cmd: string, payload?: InvokePayload, options?: InvokeOptions): Promise<T> {
  const bridge = globalThis.window?.__PELVAR_BRIDGE__;
  if (!bridge) throw NO_BRIDGE_TEXT;
  return (await bridge.invoke(cmd, payload, options)) as T;
}

/**
 * The one text that `pieces` form, as an argument value: carried in its
 * pieces where the bridge can, else joined.
 */
export function longText(pieces: readonly string[]): unknown {
  const bridge = globalThis.window?.__PELVAR_BRIDGE__;
  return bridge?.longText ? bridge.longText(pieces) : pieces.join('');
}
