import { useTransport } from '../../context';
import { logError } from '../../ignore';
import { Toggle } from '../../widgets/Toggle';

interface Props {
  enabled: boolean;
  /** Reads the login-item state again and shows it. */
  reload: () => Promise<void>;
}

export function LoginSection({ enabled, reload }: Props) {
  const { loginItem } = useTransport();
  const flip = async (): Promise<void> => {
    try {
      await (enabled ? loginItem.disable() : loginItem.enable());
    } catch (err) {
      logError(enabled ? 'login_item.disable' : 'login_item.enable')(err);
    }
    // Read back in any case: the switch shows what the system holds, not what was asked.
    await reload();
  };
  return (
    <section class="settings-block" aria-label="Avvio">
      <h2>Avvio</h2>
      <div class="row text-sm">
        <span>Avvia brumeta automaticamente al login</span>
        <Toggle on={enabled} onClick={() => void flip()} label="Avvia brumeta automaticamente al login" />
      </div>
    </section>
  );
}
