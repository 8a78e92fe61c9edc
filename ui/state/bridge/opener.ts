// Binding of the host's URL opener: shows an address in the system browser.
// The host grants it for https addresses only.

import { invoke } from './invoke';

export async function openUrl(url: string): Promise<void> {
  await invoke('plugin:opener|open_url', { url });
}
