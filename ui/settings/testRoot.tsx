// Test harness: a settings block under the root's own update path, over a
// store whose saves the test decides, so a failed save, an undo and the state
// shown after them are the root's real ones.

import { render } from '@testing-library/react';
import { useState, type ReactElement } from 'react';
import { createUpdatePath } from '../shell/updatePath';
import type { AppState } from '../state/types';
import type { BlockProps } from './types';

export function renderUnderRoot(initial: AppState, save: (state: AppState) => Promise<void>, block: (props: BlockProps) => ReactElement) {
  let setShown: (state: AppState) => void = () => undefined;
  const path = createUpdatePath(initial, { save }, (next) => setShown(next.state), () => undefined);
  function Root() {
    const [shown, set] = useState(initial);
    setShown = set;
    return block({ state: shown, updateState: path.updateState });
  }
  return { ...render(<Root />), path };
}
