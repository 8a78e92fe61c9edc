import { Plus, ShieldCheck } from 'lucide-react';
import type { FormEvent, ReactNode } from 'react';
import {
  DrawerActions,
  DrawerFields,
  DrawerFrame,
  DrawerHeading,
  DrawerInfo,
  FormError,
  SelectField,
  SubmitButton,
  useFormValues,
  useSubmission,
  useValuesOfChange,
  type SaveState,
} from '../shell/drawer';
import { todayIso } from '../state/days';
import type { AppState } from '../state/types';
import { CardSection } from './newRecord/CardSection';
import { DealerDebtSection } from './newRecord/DealerDebtSection';
import {
  createNewRecord,
  initialNewRecordValues,
  newRecordRequest,
  newRecordTexts,
  type NewRecordKind,
} from './newRecord/newRecordForm';
import { ReceivableSection } from './newRecord/ReceivableSection';
import type { SectionProps } from './newRecord/sectionProps';
import { StatementSection } from './newRecord/StatementSection';

interface NewRecordDrawerProps {
  state: AppState;
  close: () => void;
  save: SaveState;
}

const KINDS: readonly { kind: NewRecordKind; label: string; submit: string; Section: (props: SectionProps) => ReactNode }[] = [
  { kind: 'dealer', label: 'Bayi borcu', submit: 'Borcu ekle', Section: DealerDebtSection },
  { kind: 'marketplace', label: 'Pazaryeri tahsilatı', submit: 'Tahsilatı ekle', Section: ReceivableSection },
  { kind: 'card', label: 'Kredi kartı', submit: 'Kartı oluştur', Section: CardSection },
  { kind: 'statement', label: 'Kart dönemi / ekstre', submit: 'Ekstreyi ekle', Section: StatementSection },
];

/** Creates a dealer debt, an expected payout, a card or a further statement. */
export function NewRecordDrawer({ state, close, save }: NewRecordDrawerProps) {
  const [values, set] = useFormValues(() => initialNewRecordValues(state, todayIso()));
  const submission = useSubmission({ state, save, close, clearsError: true });
  const [shown, submitting] = useValuesOfChange(values, submission.locked);
  const chosen = KINDS.find((entry) => entry.kind === shown.kind)!;

  const chooseKind = (kind: NewRecordKind) => {
    set('kind')(kind);
    submission.setError('');
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    submitting();
    const request = newRecordRequest(values);
    void submission.submit((shown) => createNewRecord(shown, request), newRecordTexts(request.kind));
  };

  return (
    <DrawerFrame className="new-record-drawer" label="Yeni finans kaydı" close={close}>
      <DrawerHeading eyebrow="YENİ FİNANS KAYDI" title="Yeni kayıt" close={close}>
        <small>Eksiksiz bilgilerle güvenli biçimde oluşturun.</small>
      </DrawerHeading>
      <form onSubmit={submit}>
        <DrawerFields locked={submission.locked}>
          <SelectField caption="Kayıt türü" value={shown.kind} onChange={(kind) => chooseKind(kind as NewRecordKind)}>
            {KINDS.map((entry) => (
              <option key={entry.kind} value={entry.kind}>
                {entry.label}
              </option>
            ))}
          </SelectField>
          <chosen.Section values={shown} set={set} state={state} />
        </DrawerFields>
        <FormError text={submission.error} />
        <DrawerInfo icon={<ShieldCheck size={18} />}>Kayıt çevrimdışı çalışır ve yalnızca bu cihazda saklanır.</DrawerInfo>
        <DrawerActions close={close}>
          <SubmitButton icon={<Plus size={17} />} label={chosen.submit} busy={submission.busy} />
        </DrawerActions>
      </form>
    </DrawerFrame>
  );
}
