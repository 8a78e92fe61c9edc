// The user's way into the order import: pick a workbook, set a rule for each
// marketplace text found and check the preview, apply. The state changes
// once, when the import is applied; closing at any step discards the rest.

import { useMemo, useRef, useState } from 'react';
import { DrawerFrame, DrawerHeading, type SaveState } from '../shell/drawer';
import type { AppState } from '../state/types';
import { applyOrderImport, type ImportMapping, type ImportRules, type ImportSummary } from './applyOrderImport';
import { CompleteStep } from './CompleteStep';
import { ConfigureStep } from './ConfigureStep';
import { FileStep } from './FileStep';
import { ImportProgress, type ImportStep } from './ImportProgress';
import { channelsOf, importFigures, initialRules, rulesOfState } from './importRules';
import type { ParseResult } from './orderRows';
import { readOrderWorkbook } from './readOrderWorkbook';

export const NO_ORDERS_TEXT = 'Dosyada aktarılabilir sipariş bulunamadı.';
const READ_FAILED_TEXT = 'Excel dosyası okunamadı.';

interface OrderImportDrawerProps {
  state: AppState;
  close: () => void;
  save: SaveState;
}

/** An apply whose save failed: the root shows its `state`, unsaved. */
interface UnsavedImport {
  state: AppState;
  summary: ImportSummary;
  /** The list and rules it was made from. */
  parsed: ParseResult;
  rules: ImportRules;
}

const toastText = (summary: ImportSummary) => `${summary.importedOrders} sipariş tahmini tahsilatlara aktarıldı.`;

export function OrderImportDrawer({ state, close, save }: OrderImportDrawerProps) {
  const [step, setStep] = useState<ImportStep>('select');
  const [parsed, setParsed] = useState<ParseResult>();
  const [fileName, setFileName] = useState('');
  const [rules, setRules] = useState<ReadonlyMap<string, ImportMapping>>(new Map());
  const [summary, setSummary] = useState<ImportSummary>();
  const [reading, setReading] = useState(false);
  const [applying, setApplying] = useState(false);
  const [error, setError] = useState('');
  // The state of the moment a read ends, for the rules it starts from.
  const latestState = useRef(state);
  latestState.current = state;
  const unsaved = useRef<UnsavedImport>(undefined);

  // The file's channels, once per file: a pass over every order, which a rule's change need not repeat.
  const channels = useMemo(() => channelsOf(parsed?.orders ?? []), [parsed]);
  // A rule whose marketplace went while the drawer was open becomes what its row shows. It is set
  // here, before the step is drawn, and kept, so that a retried save still finds the rules it was made with.
  const heldRules = rulesOfState(rules, channels, state);
  if (heldRules !== rules) setRules(heldRules);

  const figures = useMemo(() => importFigures(parsed?.orders ?? [], rules), [parsed, rules]);

  const pick = async (file: File) => {
    setReading(true);
    setError('');
    try {
      const result = await readOrderWorkbook(file);
      if (result.orders.length === 0) throw new Error(NO_ORDERS_TEXT);
      setRules(initialRules(latestState.current, result.orders));
      setParsed(result);
      setFileName(file.name);
      setStep('configure');
    } catch (failure) {
      setError(failure instanceof Error && failure.message ? failure.message : READ_FAILED_TEXT);
    } finally {
      setReading(false);
    }
  };

  const setRule = (key: string, rule: ImportMapping) => setRules((current) => new Map(current).set(key, rule));

  const apply = async () => {
    if (!parsed || figures.blockedCount > 0 || applying) return;
    // After a failed save the root shows the imported state already: applying
    // the same list again would count every order as a duplicate, so that
    // state is saved again. Another list, or other rules, are applied to the
    // state shown, on top of the import it holds.
    const last = unsaved.current;
    const retry = last?.state === state && last.parsed === parsed && last.rules === rules ? last : undefined;
    const { state: next, summary: done } = retry ?? applyOrderImport(state, parsed.orders, rules, fileName, new Date().toISOString());
    setApplying(true);
    try {
      await save(next, toastText(done));
    } catch {
      // The root has said that the save failed; the drawer stays as it is.
      unsaved.current = { state: next, summary: done, parsed, rules };
      return;
    } finally {
      setApplying(false);
    }
    setSummary(done);
    setStep('complete');
  };

  return (
    <DrawerFrame className="import-drawer" label="Excel sipariş aktarımı" close={close}>
      <DrawerHeading eyebrow="EXCEL AKTARIMI" title="Sipariş listesini içe aktar" className="import-heading" close={close}>
        <p>Yalnızca beklenen tutar ve ödeme tarihini hesaplamak için gereken alanlar alınır.</p>
      </DrawerHeading>
      <ImportProgress step={step} />
      {step === 'select' && <FileStep reading={reading} error={error} pick={pick} />}
      {step === 'configure' && parsed && (
        <ConfigureStep
          state={state}
          parsed={parsed}
          channels={channels}
          fileName={fileName}
          rules={rules}
          figures={figures}
          setRule={setRule}
          applying={applying}
          back={() => setStep('select')}
          apply={apply}
        />
      )}
      {step === 'complete' && summary && <CompleteStep summary={summary} close={close} />}
    </DrawerFrame>
  );
}
