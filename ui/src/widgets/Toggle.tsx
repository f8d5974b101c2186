interface Props {
  on: boolean;
  onClick: () => void;
  label?: string;
}

/** Switch showing a state it does not own: a click only asks for the change. */
export function Toggle({ on, onClick, label }: Props) {
  const state = on ? 'true' : 'false';
  return (
    <button
      type="button"
      class="toggle-track"
      data-on={state}
      aria-pressed={state}
      aria-label={label}
      onClick={onClick}
    >
      <span class="toggle-thumb" data-on={state} />
    </button>
  );
}
