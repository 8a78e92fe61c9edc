// The page side of the invoke bridge: the one module that calls the desktop
// host. Every native service binding (sql, dialog, fs, opener) goes through
// `invoke`; nothing else touches the host's bridge object. Loaded on demand
// only, so a plain browser never fetches it.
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
// - The promise resolves with the answer's JSON value, or with a Uint8Array
//   when the host answers bytes (plugin:fs|read_text_file). It rejects with a
//   plain string, never an Error: the host's refusal or failure text, such as
//   "Command plugin:sql|execute not allowed by ACL".
// - The injected script posts the message object itself, not JSON text:
//     window.webkit.messageHandlers.pelvar.postMessage(message)
//   where message is { key, cmd, args } for JSON arguments or
//   { key, cmd, body, headers } for a raw body (`key`: the per-process random
//   invoke key baked into the script; `body`: base64 of the bytes; `headers`:
//   an object of strings). `args` must be plain JSON data (objects, arrays,
//   strings, numbers, booleans, null); the host reads it as JSON.stringify
//   would write it and refuses strings with a lone surrogate, nesting deeper
//   than 64 levels and cycles. The host replies to the script message with a JSON
//   string: {"ok":true,"value":<json>}, {"ok":true,"bytes":"<base64>"} or
//   {"ok":false,"error":"<text>"}, which the script turns into resolve/reject.
// - The interface counts as running inside the host exactly when
//   `window.__PELVAR_BRIDGE__` is present on the global window object.

export type InvokePayload = Record<string, unknown> | Uint8Array;

export interface InvokeOptions {
  headers?: Record<string, string>;
}

export interface PelvarBridge {
  invoke(cmd: string, payload?: InvokePayload, options?: InvokeOptions): Promise<unknown>;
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
