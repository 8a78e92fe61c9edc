// Version texts of the update check: major.minor.patch, with an optional
// lower-case "v" in front. The numbers are kept as bigint so that a version
// with very long digit runs still compares and prints exactly.

export type Semver = readonly [major: bigint, minor: bigint, patch: bigint];

const VERSION_PATTERN = /^v?([0-9]+)\.([0-9]+)\.([0-9]+)$/;

/** The three numbers of a version text, or undefined for anything else. */
export function parseSemver(value: unknown): Semver | undefined {
  if (typeof value !== 'string') return undefined;
  const match = VERSION_PATTERN.exec(value.trim());
  if (!match) return undefined;
  return [BigInt(match[1]), BigInt(match[2]), BigInt(match[3])];
}

/** "1.2.3": no "v", no leading zeros. */
export function formatSemver(version: Semver): string {
  return version.join('.');
}

/** True when `candidate` is greater than `current`, position by position. */
export function isNewerVersion(current: Semver, candidate: Semver): boolean {
  for (let i = 0; i < 3; i++) {
    if (candidate[i] !== current[i]) return candidate[i] > current[i];
  }
  return false;
}
