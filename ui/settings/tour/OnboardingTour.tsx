// The guided tour: a modal walk through the pages, one step at a time. Each
// page step shows its page and frames the page's element with the spotlight;
// finishing in any way only tells the root, which stores the flag.

import { ArrowLeft, ArrowRight, Check, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useModalLayer } from '../../shell/modalLayer';
import type { PageId } from '../../shell/navigation';
import { measuredBox, sameBox, spotlightFrame, type Box } from './spotlight';
import { stepTarget, TOUR_STEPS } from './tourSteps';

interface TourProps {
  navigate: (page: PageId) => void;
  onComplete: () => void;
}

const LAST = TOUR_STEPS.length - 1;

/** Finds the step's element, brings it to the middle of the view and reads where it is now. */
function measure(selector: string | undefined): Box | undefined {
  const element = selector ? document.querySelector(selector) : null;
  // The rectangle is read at once, while the smooth scroll is still moving; the
  // next render or resize measures again.
  element?.scrollIntoView?.({ behavior: 'smooth', block: 'center' });
  return measuredBox(element);
}

function useTourKeys(index: number, setIndex: (index: number) => void, finish: () => void) {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') finish();
      else if (event.key === 'ArrowLeft' && index > 0) setIndex(index - 1);
      else if (event.key === 'ArrowRight' && index < LAST) setIndex(index + 1);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [index, setIndex, finish]);
}

export function OnboardingTour({ navigate, onComplete }: TourProps) {
  const [index, setIndex] = useState(0);
  const [box, setBox] = useState<Box>();
  const primary = useRef<HTMLButtonElement>(null);
  const step = TOUR_STEPS[index];
  useTourKeys(index, setIndex, onComplete);
  // Modal: the page behind leaves the tab order while the tour shows.
  useModalLayer();

  // After every rendering (a step change, or the root drawing the step's page):
  // show the page, measure on the next frame and on resizes, focus the primary button.
  useEffect(() => {
    if (step.page) navigate(step.page);
    const selector = stepTarget(step);
    const keep = (next: Box | undefined) => setBox((previous) => (sameBox(previous, next) ? previous : next));
    const update = () => keep(measure(selector));
    // The rectangle is read while the smooth scroll has only begun; following the scroll keeps
    // the frame on the element once it has come to rest.
    const follow = () => keep(measuredBox(selector ? document.querySelector(selector) : null));
    const frame = requestAnimationFrame(update);
    window.addEventListener('resize', update);
    window.addEventListener('scroll', follow, true);
    primary.current?.focus();
    return () => {
      cancelAnimationFrame(frame);
      window.removeEventListener('resize', update);
      window.removeEventListener('scroll', follow, true);
    };
  });

  const frame = box && spotlightFrame(box, window.innerWidth, window.innerHeight);
  return (
    <div className="tour-layer" role="dialog" aria-modal="true" aria-labelledby="tour-title" aria-describedby="tour-description">
      {frame ? (
        <div className="tour-spotlight" aria-hidden="true" style={frame} />
      ) : (
        <div className="tour-dimmer" aria-hidden="true" />
      )}
      <section className={frame ? 'tour-card tour-card--corner' : 'tour-card'}>
        <div className="tour-card-top">
          <p>{step.eyebrow}</p>
          <button type="button" aria-label="Rehberi kapat" onClick={onComplete}>
            <X size={18} />
          </button>
        </div>
        {/* A step changes under the focused primary button: its words are read out as they change. */}
        <h2 id="tour-title" aria-live="polite">
          {step.title}
        </h2>
        <p id="tour-description" className="tour-description" aria-live="polite">
          {step.description}
        </p>
        <div
          className="tour-progress"
          role="progressbar"
          aria-label={`Rehber adımı ${index + 1} / ${TOUR_STEPS.length}`}
          aria-valuemin={1}
          aria-valuemax={TOUR_STEPS.length}
          aria-valuenow={index + 1}
        >
          {TOUR_STEPS.map((_, mark) => (
            <i key={mark} className={mark <= index ? 'active' : undefined} />
          ))}
        </div>
        <div className="tour-actions">
          {index === 0 ? (
            <button type="button" className="tour-skip" onClick={onComplete}>
              Turu atla
            </button>
          ) : (
            <button type="button" className="secondary-button" onClick={() => setIndex(index - 1)}>
              <ArrowLeft size={16} />
              Geri
            </button>
          )}
          {index === LAST ? (
            <button type="button" className="primary-button" ref={primary} onClick={onComplete}>
              <Check size={17} />
              Rehberi tamamla
            </button>
          ) : (
            <button type="button" className="primary-button" ref={primary} onClick={() => setIndex(index + 1)}>
              Devam et
              <ArrowRight size={17} />
            </button>
          )}
        </div>
      </section>
    </div>
  );
}
