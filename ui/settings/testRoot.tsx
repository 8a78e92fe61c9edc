// Test harness: a settings block under the root's own update path, over a
// store whose saves the test decides, so a failed save and the state shown
// after it are the root's real ones.

import { render } from '@testing-library/react';
import { useState, type ReactElement } from 'react';
import { createUpdatePath } from '../shell/updatePath';
import type { AppState } from '../state/types';
import type { BlockProps } from './types';

function Root({ initial, save, block }: { initial: AppState; save: (state: AppState) => Promise<void>; block: (props: BlockProps) => ReactElement }) {
  const [shown, setShown] = useState(initial);
  const [path] = useState(() => createUpdatePath(initial, { save }, (next) => setShown(next.state), () => {}));
  return block({ state: shown, updateState: path.updateState });
}

export function renderUnderRoot(initial: AppState, save: (state: AppState) => Promise<void>, block: (props: BlockProps) => ReactElement) {
  return render(<Root initial={initial} save={save} block={block} />);
}
