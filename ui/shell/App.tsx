import { memo, useCallback, useMemo, useRef, useState } from 'react';
import { ManageRecordDrawer } from '../drawers/ManageRecordDrawer';
import { NewRecordDrawer } from '../drawers/NewRecordDrawer';
import { OrderImportDrawer } from '../import/OrderImportDrawer';
import { createTransactionBuilder, type Period, type Transaction, type TransactionFilter } from '../engine';
import { todayIso } from '../state/days';
import { isOnboardingCompleted } from '../state/preferences';
import type { BackupCodec } from '../settings/BackupBlock';
import { SettingsPage } from '../settings/SettingsPage';
import { OnboardingTour } from '../settings/tour/OnboardingTour';
import { DOWNLOAD_FAILED_TEXT, openUpdateDownload } from '../settings/update/openUpdateDownload';
import type { UpdateInfo } from '../settings/update/updateCheck';
import { UpdateNotice } from '../settings/update/UpdateNotice';
import { useUpdateInfo } from '../settings/update/useUpdateInfo';
import type { AppState, IsoDay } from '../state/types';
import { CalendarPage } from '../pages/CalendarPage';
import { CardsPage } from '../pages/cards/CardsPage';
import { DealersPage } from '../pages/dealers/DealersPage';
import { MarketplacesPage } from '../pages/marketplaces/MarketplacesPage';
import { DashboardPage, type DashboardProps } from './dashboard/DashboardPage';
import { ErrorBoundary, RenderFailure } from './ErrorBoundary';
import { LiveRegion } from './LiveRegion';
import type { RecoveryStore } from './LoadRecovery';
import { LoadError, LoadingScreen } from './LoadScreens';
import type { ManageTarget } from './manageTarget';
import { ModalLayerContext, useLayerHost } from './modalLayer';
import { pageTitle, type PageId } from './navigation';
import { PageSlot, usePageVisits } from './pageVisits';
import { Sidebar } from './Sidebar';
import { Toast } from './Toast';
import { TopBar } from './TopBar';
import type { ToastMessage } from './updatePath';
import { useStateRoot, type RootStore } from './useStateRoot';

interface ShellProps {
  state: AppState;
  previousState: AppState | undefined;
  today: IsoDay;
  toast: ToastMessage | undefined;
  undoLastChange: () => void;
  markComplete: (row: Transaction) => void;
  updateState: (next: AppState, toastText?: string) => Promise<void>;
  codec: BackupCodec;
  completeTour: () => void;
  updateInfo: UpdateInfo | undefined;
  dismissUpdate: () => void;
  openDownload: () => void;
}

/**
 * The transaction list, or undefined when an odd stored record stopped it from
 * being built: the pages that show it then say so, while the sidebar and the
 * other pages (settings, with its backup restore) stay usable.
 */
function useTransactions(state: AppState, today: IsoDay): Transaction[] | undefined {
  // Rows of records a change left alone stay the same objects, so their table rows are not drawn again.
  const [build] = useState(createTransactionBuilder);
  return useMemo(() => {
    try {
      return build(state, today);
    } catch {
      return undefined;
    }
  }, [build, state, today]);
}

type PageProps = Omit<DashboardProps, 'transactions'> &
  Pick<ShellProps, 'updateState' | 'codec'> & {
    page: PageId;
    transactions: readonly Transaction[] | undefined;
    manage: (target: ManageTarget) => void;
    onImport: () => void;
  };

/** The one page of `page`, with what it needs of the root; not drawn again for a toast or the sidebar. */
const CurrentPage = memo(function CurrentPage({ page, transactions, manage, onImport, updateState, codec, ...dashboard }: PageProps) {
  const { state, today } = dashboard;
  if (page === 'cards') return <CardsPage state={state} today={today} manage={manage} />;
  if (page === 'dealers') return <DealersPage state={state} today={today} manage={manage} />;
  if (page === 'marketplaces') return <MarketplacesPage state={state} today={today} onImport={onImport} manage={manage} />;
  if (page === 'settings') return <SettingsPage state={state} updateState={updateState} codec={codec} />;
  if (!transactions) return <RenderFailure />;
  if (page === 'calendar') return <CalendarPage transactions={transactions} today={today} />;
  return <DashboardPage transactions={transactions} {...dashboard} />;
});

function Shell({ state, previousState, today, toast, undoLastChange, markComplete, updateState, ...root }: ShellProps) {
  const { visits, navigate: show, gone, drawnOf } = usePageVisits();
  const currentPage = visits[0].page;
  const [period, setPeriod] = useState<Period>({ kind: 'days', days: 30 });
  const [filter, setFilter] = useState<TransactionFilter>('all');
  const [sidebarOpen, setSidebarOpen] = useState(false);
  const [newRecordOpen, setNewRecordOpen] = useState(false);
  // The record pages hand a record to `manage`, which opens the manage drawer on it.
  const [manageTarget, manage] = useState<ManageTarget>();
  const [importOpen, setImportOpen] = useState(false);
  const onImport = useCallback(() => setImportOpen(true), []);
  const menuButton = useRef<HTMLButtonElement>(null);
  const layers = useLayerHost();
  const transactions = useTransactions(state, today);
  const overdueCount = useMemo(() => transactions?.filter((row) => row.status === 'overdue').length ?? 0, [transactions]);

  const navigate = useCallback(
    (page: PageId) => {
      show(page);
      setSidebarOpen(false);
    },
    [show],
  );

  return (
    <div className="app-shell">
      <Sidebar
        currentPage={currentPage}
        navigate={navigate}
        open={sidebarOpen}
        close={() => setSidebarOpen(false)}
        overdueCount={overdueCount}
        menuButton={menuButton}
        covered={layers.covered}
      />
      <div className="workspace" inert={layers.covered}>
        <TopBar
          title={pageTitle(currentPage)}
          today={today}
          openMenu={() => setSidebarOpen(true)}
          menuButton={menuButton}
          openNewRecord={() => setNewRecordOpen(true)}
          hasNotice={!!root.updateInfo}
        />
        <LiveRegion>
          {root.updateInfo && <UpdateNotice info={root.updateInfo} onDownload={root.openDownload} onDismiss={root.dismissUpdate} />}
        </LiveRegion>
        <main>
          {visits.map((visit, index) => (
            <PageSlot key={visit.key} visit={visit} leaving={index > 0} drawn={drawnOf(visit.key)} gone={gone}>
              <ErrorBoundary>
                <CurrentPage
                  page={visit.page}
                  state={state}
                  today={today}
                  transactions={transactions}
                  period={period}
                  setPeriod={setPeriod}
                  filter={filter}
                  setFilter={setFilter}
                  markComplete={markComplete}
                  manage={manage}
                  onImport={onImport}
                  updateState={updateState}
                  codec={root.codec}
                />
              </ErrorBoundary>
            </PageSlot>
          ))}
        </main>
      </div>
      {/* The drawers and the guided tour mount here, above the page, which they take the keyboard from. */}
      <ModalLayerContext value={layers.open}>
        {newRecordOpen && <NewRecordDrawer state={state} close={() => setNewRecordOpen(false)} save={updateState} />}
        {manageTarget && (
          <ManageRecordDrawer state={state} target={manageTarget} close={() => manage(undefined)} save={updateState} />
        )}
        {importOpen && <OrderImportDrawer state={state} close={() => setImportOpen(false)} save={updateState} />}
        {!isOnboardingCompleted(state) && <OnboardingTour navigate={navigate} onComplete={root.completeTour} />}
      </ModalLayerContext>
      <LiveRegion>{toast && <Toast message={toast} onUndo={previousState ? undoLastChange : undefined} />}</LiveRegion>
    </div>
  );
}

/** The interface's root: loads the state once, then shows the shell around one page. */
export function App({ store }: { store: RootStore & BackupCodec & RecoveryStore }) {
  const [today] = useState(() => todayIso());
  const root = useStateRoot(store, today);
  const [updateInfo, dismissUpdate] = useUpdateInfo();
  const { phase } = root;
  const openDownload = () =>
    updateInfo && openUpdateDownload(updateInfo).catch(() => root.setToast({ text: DOWNLOAD_FAILED_TEXT, kind: 'error' }));
  if (phase.kind === 'loading') return <LoadingScreen />;
  if (phase.kind === 'failed') return <LoadError message={phase.message} store={store} recover={root.recover} />;
  return (
    <Shell
      state={phase.state}
      previousState={phase.previousState}
      today={today}
      toast={root.toast}
      undoLastChange={root.undoLastChange}
      markComplete={root.markComplete}
      updateState={root.updateState}
      codec={store}
      completeTour={root.completeTour}
      updateInfo={updateInfo}
      dismissUpdate={dismissUpdate}
      openDownload={openDownload}
    />
  );
}
