import type { ModuleView } from '../moduleView';
import { SnippetSection } from './SnippetSection';

export const snippets: ModuleView = {
  id: 'snippet_manager',
  section: SnippetSection,
};
