// Binding of the host's text-file service. It reaches only paths the user
// picked in a native dialog; any other path is refused by the host.

import { invoke } from './invoke';

/** Creates the file or replaces its content with the text as UTF-8. */
export async function writeTextFile(path: string, text: string): Promise<void> {
  await invoke('plugin:fs|write_text_file', new TextEncoder().encode(text), {
    headers: { path: encodeURIComponent(path), options: '{}' },
  });
}

/**
 * The file's text. The host answers bytes, decoded here as UTF-8: a leading
 * byte order mark is dropped and invalid sequences become U+FFFD.
 */
export async function readTextFile(path: string): Promise<string> {
  const bytes = await invoke<Uint8Array>('plugin:fs|read_text_file', { path });
  return new TextDecoder('utf-8').decode(bytes);
}
