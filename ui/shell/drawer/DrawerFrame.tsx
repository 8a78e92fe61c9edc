import { X } from 'lucide-react';
import { useEffect, useRef, type MouseEvent, type ReactNode } from 'react';
import { Eyebrow } from '../Eyebrow';
import { focusInto, useModalLayer } from '../modalLayer';

interface DrawerFrameProps {
  /** The drawer's own class beside `drawer`. */
  className: string;
  /** The panel's accessible name. */
  label: string;
  close: () => void;
  children: ReactNode;
}

/**
 * The dimmed backdrop with the panel at its right edge. Only a mouse-down on
 * the backdrop itself closes: a text selection dragged out of a field ends
 * on the backdrop, and must not throw the form away. No key closes a drawer,
 * so Escape can never discard what was typed. While it shows, the page under
 * the backdrop is out of the keyboard's reach, and the focus starts inside
 * (on the close button, unless a field of the drawer has taken it).
 */
export function DrawerFrame({ className, label, close, children }: DrawerFrameProps) {
  const panel = useRef<HTMLElement>(null);
  useModalLayer();
  useEffect(() => focusInto(panel.current), []);
  const closeOnBackdrop = (event: MouseEvent) => {
    if (event.target === event.currentTarget) close();
  };
  return (
    <div className="drawer-backdrop" onMouseDown={closeOnBackdrop}>
      <aside ref={panel} className={`drawer ${className}`} aria-label={label}>
        {children}
      </aside>
    </div>
  );
}

interface DrawerHeadingProps {
  eyebrow: string;
  title: string;
  close: () => void;
  /** Extra class beside `drawer-heading`. */
  className?: string;
  /** The sub-line under the title, as the drawer wants it drawn. */
  children?: ReactNode;
}

export function DrawerHeading({ eyebrow, title, close, className, children }: DrawerHeadingProps) {
  return (
    <div className={className ? `drawer-heading ${className}` : 'drawer-heading'}>
      <div>
        <Eyebrow>{eyebrow}</Eyebrow>
        <h2>{title}</h2>
        {children}
      </div>
      <button type="button" className="icon-button" aria-label="Kapat" onClick={close}>
        <X size={20} />
      </button>
    </div>
  );
}
