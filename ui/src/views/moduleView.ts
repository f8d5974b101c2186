import type { FunctionComponent } from 'preact';

/** What the front end knows of a module: its panel's view and its settings section. */
export interface ModuleView {
  id: string;
  panel?: {
    label: string;
    view: FunctionComponent;
    /** Nothing is painted behind the view: only its own rounded surface shows over the window. */
    transparent: boolean;
  };
  /** Shown under the module's card while it is enabled and expanded. */
  section?: FunctionComponent;
}
