import { Settings, ShieldCheck, X } from 'lucide-react';
import type { RefObject } from 'react';
import { NAV_ITEMS, SETTINGS_LABEL, type PageId } from './navigation';
import { useOverlaySidebar } from './useOverlaySidebar';

interface SidebarProps {
  currentPage: PageId;
  navigate: (page: PageId) => void;
  open: boolean;
  close: () => void;
  /** Overdue transactions of every day and direction; no badge at 0. */
  overdueCount: number;
  /** Where focus goes back when the narrow-screen sidebar closes. */
  menuButton: RefObject<HTMLButtonElement | null>;
  /** A drawer or the guided tour covers the page: the sidebar is out of reach. */
  covered: boolean;
}

const navClass = (active: boolean) => (active ? 'nav-item nav-item--active' : 'nav-item');
/** The current page's button says so to a screen reader too, not only by its colour. */
const navCurrent = (active: boolean) => (active ? 'page' : undefined);

/** The number is for the eye; a screen reader hears what it counts. */
function OverdueBadge({ count }: { count: number }) {
  return (
    <>
      <small aria-hidden="true">{count}</small>
      <span className="sr-only">{count} gecikmiş işlem</span>
    </>
  );
}

export function Sidebar({ currentPage, navigate, open, close, overdueCount, menuButton, covered }: SidebarProps) {
  const overlay = useOverlaySidebar(open, menuButton);
  return (
    <aside ref={overlay.ref} inert={overlay.inert || covered} className={open ? 'sidebar sidebar--open' : 'sidebar'}>
      <div className="brand-lockup">
        <span className="brand-mark" aria-hidden="true">
          PV
        </span>
        <div>
          <strong>Pelvar</strong>
          <span>Finans yardımcısı</span>
        </div>
        <button type="button" className="icon-button sidebar-close" aria-label="Menüyü kapat" onClick={close}>
          <X size={20} />
        </button>
      </div>
      <nav aria-label="Ana menü">
        <p className="nav-kicker">ÇALIŞMA ALANI</p>
        {NAV_ITEMS.map(({ id, label, icon: Icon }) => (
          <button
            key={id}
            type="button"
            className={navClass(id === currentPage)}
            aria-current={navCurrent(id === currentPage)}
            onClick={() => navigate(id)}
          >
            <Icon size={19} strokeWidth={1.8} />
            {label}
            {id === 'dashboard' && overdueCount > 0 && <OverdueBadge count={overdueCount} />}
          </button>
        ))}
      </nav>
      <div className="sidebar-bottom">
        <div className="local-status">
          <ShieldCheck size={17} />
          <div>
            <strong>Verileriniz yerel</strong>
            <span>Son kayıt az önce</span>
          </div>
        </div>
        <button
          type="button"
          className={navClass(currentPage === 'settings')}
          aria-current={navCurrent(currentPage === 'settings')}
          onClick={() => navigate('settings')}
        >
          <Settings size={19} strokeWidth={1.8} />
          {SETTINGS_LABEL}
        </button>
      </div>
    </aside>
  );
}
