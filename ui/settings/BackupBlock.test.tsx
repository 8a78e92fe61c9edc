// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { decodeBackup, encodeBackup } from '../state/backup';
import { clearDemoData } from '../state/demoData';
import { createDefaultState } from '../state/defaultState';
import type { AppState } from '../state/types';
import { BackupBlock } from './BackupBlock';
import { renderUnderRoot } from './testRoot';

/** The states of the files the browser was asked to download. */
function downloads(): Promise<AppState>[] {
  const files: Promise<AppState>[] = [];
  const createObjectURL = (blob: Blob) => (files.push(blob.text().then((text) => decodeBackup(text))), 'blob:pelvar/1');
  vi.stubGlobal('URL', Object.assign(class extends URL {}, { createObjectURL, revokeObjectURL: () => {} }));
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => {});
  return files;
}

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

it('a restore retried after its failed save keeps the safety copy of the data it replaces', async () => {
  const own = createDefaultState();
  const backup = clearDemoData(createDefaultState());
  const files = downloads();
  const saves = vi.fn().mockRejectedValueOnce(new Error('Disk dolu.')).mockResolvedValue(undefined);
  const codec = { exportJson: encodeBackup, importJson: decodeBackup };
  const { container } = renderUnderRoot(own, saves, (props) => <BackupBlock {...props} codec={codec} />);

  const chooser = container.querySelector('input[type=file]')!;
  await act(async () => {
    fireEvent.change(chooser, { target: { files: [new File([encodeBackup(backup)], 'eski.json')] } });
  });
  const confirm = () => act(async () => fireEvent.click(screen.getByRole('button', { name: 'Geri yüklemeyi onayla' })));
  await confirm();
  expect(container.textContent).toContain('Disk dolu.');
  await confirm();

  expect(saves).toHaveBeenCalledTimes(2);
  expect(saves.mock.calls[1][0]).toEqual(backup);
  // Every safety copy holds the user's own data, never the backup's: a second
  // copy of the restored state under the same name would replace the only one.
  const copies = await Promise.all(files);
  expect(copies.length).toBeGreaterThan(0);
  for (const copy of copies) expect(copy).toEqual(own);
});
