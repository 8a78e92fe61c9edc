// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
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

/**
 * The desktop host's dialogs and text files: the open dialog picks the `files` in turn, and the
 * text write of the safety copy waits until the test lets it finish.
 */
function hostWithSlowWrite(files: Record<string, string>) {
  const names = Object.keys(files);
  let picked = '';
  let finishWrite!: () => void;
  let writing = false;
  const written = new Promise<void>((resolve) => (finishWrite = resolve));
  const invoke = async (cmd: string) => {
    if (cmd === 'plugin:dialog|open') return `/home/ayse/${(picked = names.shift()!)}`;
    if (cmd === 'plugin:fs|read_text_file') return new TextEncoder().encode(files[picked]);
    if (cmd === 'plugin:dialog|save') return '/media/usb/pelvar-guvenlik.json';
    if (cmd === 'plugin:fs|write_text_file') return (writing = true), written;
    throw `unexpected ${cmd}`;
  };
  vi.stubGlobal('__PELVAR_BRIDGE__', { invoke });
  return { finishWrite, writing: () => writing };
}

// A safety copy written to a slow disk takes a while; the confirmation stays on screen meanwhile.
it.each([
  ['dropped with "Vazgeç"', () => fireEvent.click(screen.getByRole('button', { name: 'Vazgeç' })), undefined],
  ['replaced by another file', () => fireEvent.click(screen.getByRole('button', { name: /Yedekten dön/ })), 'yeni.json'],
])('a restore %s while its safety copy is written replaces nothing', async (_, meanwhile, stillPending) => {
  const own = createDefaultState();
  const first = clearDemoData(createDefaultState());
  const second = { ...createDefaultState(), holidays: [] };
  const host = hostWithSlowWrite({ 'eski.json': encodeBackup(first), 'yeni.json': encodeBackup(second) });
  const saves = vi.fn().mockResolvedValue(undefined);
  const codec = { exportJson: encodeBackup, importJson: decodeBackup };
  const { container } = renderUnderRoot(own, saves, (props) => <BackupBlock {...props} codec={codec} />);

  fireEvent.click(screen.getByRole('button', { name: /Yedekten dön/ }));
  fireEvent.click(await screen.findByRole('button', { name: 'Geri yüklemeyi onayla' }));
  await waitFor(() => expect(host.writing()).toBe(true));
  meanwhile();
  if (stillPending) await screen.findByText(stillPending);
  await act(async () => host.finishWrite());

  expect(saves).not.toHaveBeenCalled();
  expect(container.querySelector('.restore-confirm b')?.textContent).toBe(stillPending);
  expect(screen.queryByText(/başarıyla geri yüklendi/)).toBeNull();
});
