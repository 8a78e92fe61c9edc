import { Bell, Menu, Plus, Search } from 'lucide-react';
import type { RefObject } from 'react';
import { formatDay } from '../state/days';
import type { IsoDay } from '../state/types';

interface TopBarProps {
  title: string;
  today: IsoDay;
  openMenu: () => void;
  /** Focus returns here when the narrow-screen sidebar closes. */
  menuButton: RefObject<HTMLButtonElement | null>;
  openNewRecord: () => void;
  /** A newer version is announced: the notifications button carries a dot. */
  hasNotice?: boolean;
}

export function TopBar({ title, today, openMenu, menuButton, hasNotice, openNewRecord }: TopBarProps) {
  return (
    <header className="topbar">
      <div className="topbar-title">
        <button ref={menuButton} type="button" className="icon-button menu-button" aria-label="Menüyü aç" onClick={openMenu}>
          <Menu size={21} />
        </button>
        <div>
          <span>{title}</span>
          <small>{formatDay(today, { weekday: 'long', day: 'numeric', month: 'long' })}</small>
        </div>
      </div>
      <div className="topbar-actions">
        {/* The search field and the notifications button only look the part: nothing reads them. */}
        <div className="search-box">
          <Search size={18} />
          <input type="text" aria-label="Ara" placeholder="Kart, bayi veya tutar ara" />
        </div>
        <button type="button" className="icon-button notification-button" aria-label="Bildirimler">
          <Bell size={19} />
          {hasNotice && <i />}
        </button>
        <button type="button" className="primary-button" onClick={openNewRecord}>
          <Plus size={18} />
          Yeni kayıt
        </button>
      </div>
    </header>
  );
}
