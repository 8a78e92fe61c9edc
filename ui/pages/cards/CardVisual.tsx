import { CreditCard as CardIcon } from 'lucide-react';
import type { CreditCard } from '../../state/types';

/** The picture of the card in its colour, the same on both kinds of tile. */
export function CardVisual({ card }: { card: CreditCard }) {
  return (
    <div className={`card-visual card-visual--${card.color}`}>
      <span>{card.bank}</span>
      <CardIcon size={25} />
      <strong>{card.name}</strong>
      <small>{card.last4 ? `•••• ${card.last4}` : 'Kart numarası eklenmedi'}</small>
    </div>
  );
}
