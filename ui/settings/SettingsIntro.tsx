import type { LucideIcon } from 'lucide-react';

/** The opening of a settings block: its icon, heading and one explaining sentence. */
export function SettingsIntro({ icon: Icon, title, text }: { icon: LucideIcon; title: string; text: string }) {
  return (
    <div className="settings-intro">
      <Icon size={22} />
      <div>
        <h2>{title}</h2>
        <p>{text}</p>
      </div>
    </div>
  );
}
