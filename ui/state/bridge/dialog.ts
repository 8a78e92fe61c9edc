// Binding of the host's native file dialogs. A path picked here is the only
// kind of path the host's text-file service will read or write.

import { invoke } from './invoke';

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface SaveDialogOptions {
  title: string;
  defaultPath?: string;
  filters?: DialogFilter[];
}

export interface OpenDialogOptions {
  title: string;
  multiple: boolean;
  directory: boolean;
  filters?: DialogFilter[];
}

/** The chosen path, or null when the user cancelled. */
export function saveDialog(options: SaveDialogOptions): Promise<string | null> {
  return invoke<string | null>('plugin:dialog|save', { options });
}

/** The chosen path (a list when several may be picked), or null when cancelled. */
export function openDialog(options: OpenDialogOptions): Promise<string | string[] | null> {
  return invoke<string | string[] | null>('plugin:dialog|open', { options });
}
