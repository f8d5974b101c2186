import { render } from 'preact';
import './styles/theme.css';
import './styles/base.css';
import './styles/classes.css';
import './styles/settings.css';
import './views/launcher/launcher.css';
import './views/clipboard/clipboard.css';
import { TransportContext } from './context';
import { routeFor } from './router';
import { createTransport, type Transport } from './transport';

/** Mounts the view of the window's label into `root` and tells the shell once it is drawn. */
export function mount(root: Element, transport: Transport, doc: Document = document): void {
  const route = routeFor(transport.label);
  doc.documentElement.dataset['transparent'] = route.transparent ? 'true' : 'false';
  const View = route.view;
  render(
    <TransportContext.Provider value={transport}>
      <View />
    </TransportContext.Provider>,
    root,
  );
  transport.ready();
}

const root = document.getElementById('root');
if (root) mount(root, createTransport(window));
