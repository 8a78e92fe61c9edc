import type { AppState, IsoDay } from '../../state/types';
import { PageHeading } from '../../shell/PageHeading';
import { rememberLast } from '../../shell/rememberLast';
import { useAllRows } from '../../shell/useAllRows';
import type { Manage } from '../RecordActions';
import { RecordEmptyState } from '../RecordEmptyState';
import { cardFigures } from './cardFigures';
import { CardTile } from './CardTile';

export interface CardsPageProps {
  state: AppState;
  today: IsoDay;
  manage: Manage;
}

/** A screenful of card tiles at once, then three screenfuls more each frame. */
const TILE_SLICES = { first: 8, step: 24 };

/** The tiles' figures, worked out once per state however often the page is visited. */
const figuresOnce = rememberLast(cardFigures);

/** Every credit card as a tile: its current period, limit use and the history of older statements. */
export function CardsPage({ state, today, manage }: CardsPageProps) {
  const cards = figuresOnce(state.cards, state.statements, today);
  const tiles = useAllRows(cards, TILE_SLICES);
  return (
    <div className="page inner-page" data-tour="cards">
      <PageHeading
        eyebrow="ÖDEME ARAÇLARI"
        title="Kredi Kartları"
        description="Dönem borçlarını, limit kullanımını ve kartların son ödeme tarihlerini buradan yönetin."
      />
      {state.cards.length === 0 && (
        <RecordEmptyState
          title="Henüz kredi kartı yok"
          description="Kart limitini ve ilk ekstreyi ekleyerek ödeme planını oluşturun."
        />
      )}
      <div className="entity-grid">
        {tiles.map((figures) => (
          <CardTile key={figures.card.id} figures={figures} today={today} manage={manage} />
        ))}
      </div>
    </div>
  );
}
