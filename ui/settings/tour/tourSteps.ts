import type { PageId } from '../../shell/navigation';

export interface TourStep {
  eyebrow: string;
  title: string;
  description: string;
  /** The page the step shows; the welcome step has none. */
  page?: PageId;
}

/** The steps in order; each page step spotlights the element its page marks with `data-tour`. */
export const TOUR_STEPS: readonly TourStep[] = [
  {
    eyebrow: 'HOŞ GELDİNİZ',
    title: 'Finans takibiniz artık tek yerde',
    description:
      "Örnek verilerle uygulamanın ödeme ve tahsilat mantığını birkaç kısa adımda tanıyın. Bu verileri daha sonra Ayarlar'dan silebilirsiniz.",
  },
  {
    page: 'dashboard',
    eyebrow: 'NAKİT NABZI',
    title: 'Önce finansal tabloyu görün',
    description: 'Beklenen para girişleri, yaklaşan ödemeler ve geciken işlemler burada tek bir nakit görünümünde birleşir.',
  },
  {
    page: 'cards',
    eyebrow: 'KREDİ KARTLARI',
    title: 'Kart vadelerini kaçırmayın',
    description: 'Her kartın dönem borcunu, kalan limitini ve son ödeme tarihini ayrı ayrı takip edin.',
  },
  {
    page: 'dealers',
    eyebrow: 'BAYİ BORÇLARI',
    title: 'Kime, ne zaman ödeyeceğinizi bilin',
    description: 'Tedarikçi borçlarını, vadeleri ve kısmi ödemeleri bayi bazında burada izleyin.',
  },
  {
    page: 'marketplaces',
    eyebrow: 'TAHSİLAT PLANI',
    title: 'Excel siparişlerini ödeme tarihine çevirin',
    description: 'Sipariş listenizi yükleyin; pazaryeri kuralına göre paranın tahmini yatış gününü hesaplayın.',
  },
  {
    page: 'calendar',
    eyebrow: 'ÖDEME TAKVİMİ',
    title: 'Giriş ve çıkışları aynı sırada görün',
    description: 'Kart, bayi ve pazaryeri hareketlerini tek kronolojik listede karşılaştırın.',
  },
  {
    page: 'settings',
    eyebrow: 'KONTROL SİZDE',
    title: 'Örnek verileri istediğiniz zaman yönetin',
    description:
      'Ayarlar bölümünden demo kayıtlarını silebilir, yeniden oluşturabilir veya bu rehberi tekrar başlatabilirsiniz.',
  },
];

/** The element a step spotlights: the page's outermost element. */
export function stepTarget(step: TourStep): string | undefined {
  return step.page && `[data-tour="${step.page}"]`;
}
