import { useEffect, useState } from 'react';
import { APP_VERSION } from '../../state/backup';
import { isDesktopShell } from '../../state/stores';
import { fetchUpdateInfo, UPDATE_MANIFEST_URL, type UpdateInfo } from './updateCheck';

/**
 * The one update check of a page load, started when the root mounts and only
 * inside the desktop host. Any failure is dropped: no banner is the answer.
 * Also gives the banner's dismiss.
 */
export function useUpdateInfo(): [UpdateInfo | undefined, () => void] {
  const [info, setInfo] = useState<UpdateInfo>();
  useEffect(() => {
    if (!isDesktopShell()) return;
    let mounted = true;
    fetchUpdateInfo(APP_VERSION, UPDATE_MANIFEST_URL).then(
      (found) => mounted && setInfo(found),
      () => undefined,
    );
    return () => {
      mounted = false;
    };
  }, []);
  return [info, () => setInfo(undefined)];
}
