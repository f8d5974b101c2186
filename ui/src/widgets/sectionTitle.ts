import { createContext } from 'preact';

/** The title of the titled part of a view a control sits in, for the control's accessible name. */
export const SectionTitle = createContext<string | undefined>(undefined);
