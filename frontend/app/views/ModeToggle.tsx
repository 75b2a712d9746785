import type { BoardView } from "../state/index.ts";

/** The compact layout's choice between the fretboard and the piano. */
export function ModeToggle({ view, onChange }: { view: BoardView; onChange(view: BoardView): void }) {
  return (
    <div className="mode-toggle" role="group" aria-label="Board view">
      {(["guitar", "piano"] as const).map((v) => (
        <button
          key={v}
          type="button"
          className={"mode-tab" + (view === v ? " is-active" : "")}
          aria-pressed={view === v}
          onClick={() => onChange(v)}
        >
          {v === "guitar" ? "Guitar" : "Piano"}
        </button>
      ))}
    </div>
  );
}
