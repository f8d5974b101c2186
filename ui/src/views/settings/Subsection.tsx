import type { ComponentChildren } from 'preact';
import { SectionTitle } from '../../widgets/sectionTitle';

/** One titled part of a module section. */
export function Subsection({ title, children }: { title: string; children?: ComponentChildren }) {
  return (
    <section class="subsection">
      <h3>{title}</h3>
      <SectionTitle.Provider value={title}>{children}</SectionTitle.Provider>
    </section>
  );
}
