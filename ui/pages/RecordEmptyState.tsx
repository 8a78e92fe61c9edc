import { Plus } from 'lucide-react';

/** Stands in for a record list that has nothing in it yet, and says where to begin. */
export function RecordEmptyState({ title, description }: { title: string; description: string }) {
  return (
    <section className="record-empty-state">
      <span>
        <Plus size={20} />
      </span>
      <div>
        <h2>{title}</h2>
        <p>{description}</p>
      </div>
      <small>Üst menüdeki “Yeni kayıt” düğmesiyle başlayın.</small>
    </section>
  );
}
