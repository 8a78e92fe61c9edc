/**
 * The text a form shows for a failure: an error's own message, else the
 * form's fallback (a bridge refusal arrives as a bare text, not an error).
 */
export function failureText(failure: unknown, fallback: string): string {
  return failure instanceof Error && failure.message ? failure.message : fallback;
}
