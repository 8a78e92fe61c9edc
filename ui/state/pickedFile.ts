/**
 * The bytes of a file from the page's file chooser. A file moved, changed or
 * removed since it was chosen fails to read with the browser's own English
 * words; the user gets `unreadableMessage`, a Turkish sentence, instead.
 */
export async function pickedFileBytes(file: Blob, unreadableMessage: string): Promise<Uint8Array> {
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch {
    throw new Error(unreadableMessage);
  }
}
