import { Eyebrow } from './Eyebrow';

export interface PageHeadingProps {
  eyebrow: string;
  title: string;
  description: string;
}

/** The heading that opens every record page and the settings page. */
export function PageHeading({ eyebrow, title, description }: PageHeadingProps) {
  return (
    <section className="page-heading">
      <div>
        <Eyebrow>{eyebrow}</Eyebrow>
        <h1>{title}</h1>
        <p>{description}</p>
      </div>
    </section>
  );
}
