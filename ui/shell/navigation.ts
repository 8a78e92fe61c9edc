import { Building2, CalendarDays, CreditCard, LayoutDashboard, Store, type LucideIcon } from 'lucide-react';

/** The root's pages; the same values mark the pages' elements for the guided tour. */
export type PageId = 'dashboard' | 'cards' | 'dealers' | 'marketplaces' | 'calendar' | 'settings';

export interface NavItem {
  id: Exclude<PageId, 'settings'>;
  label: string;
  icon: LucideIcon;
}

/** The main navigation, in its order; settings has its own button at the sidebar's foot. */
export const NAV_ITEMS: readonly NavItem[] = [
  { id: 'dashboard', label: 'Genel Bakış', icon: LayoutDashboard },
  { id: 'cards', label: 'Kredi Kartları', icon: CreditCard },
  { id: 'dealers', label: 'Bayiler', icon: Building2 },
  { id: 'marketplaces', label: 'Pazaryerleri', icon: Store },
  { id: 'calendar', label: 'Ödeme Takvimi', icon: CalendarDays },
];

export const SETTINGS_LABEL = 'Ayarlar';

export function pageTitle(page: PageId): string {
  return NAV_ITEMS.find((item) => item.id === page)?.label ?? SETTINGS_LABEL;
}
