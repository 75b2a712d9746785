import { memo, type ReactNode } from "react";
import type { BoardView } from "../state/index.ts";
import { InputPill } from "./InputPill.tsx";
import { ModeToggle } from "./ModeToggle.tsx";
import { PointerButton } from "./PointerButton.tsx";

/** The controls that follow the chord in either layout: freeze, voicing cycler, omissions chip. */
export interface StatusControls {
  freeze: ReactNode;
  cycler: ReactNode;
  omits: ReactNode;
  gear: ReactNode;
}

export interface NormalContextProps {
  keyName: string;
  tuningName: string;
  liveHost: boolean;
  /** The input pill, when the caller draws it; else the MIDI pill. */
  inputPill?: ReactNode;
  controls: StatusControls;
}

/** The normal layout's context fields: key, tuning, the input pill and the controls. */
export function NormalContext({ keyName, tuningName, liveHost, inputPill, controls }: NormalContextProps) {
  return (
    <div className="sb-context">
      <Field label="Key" value={keyName} />
      <Field label="Tuning" value={tuningName} />
      {inputPill ?? <InputPill liveHost={liveHost} audioAvailable={false} hearing={false} level={0} />}
      {controls.freeze}
      {controls.cycler}
      {controls.omits}
      {controls.gear}
    </div>
  );
}

export interface CompactActionsProps {
  tuningChip: string;
  tuningPanelOpen: boolean;
  boardView: BoardView;
  liveHost: boolean;
  controls: StatusControls;
  onToggleTuningPanel(): void;
  onBoardView(view: BoardView): void;
  onAddChord(): void;
}

/** The compact layout's action group: tuning chip, board view, the controls and "+ Add Chord". */
export function CompactActions(p: CompactActionsProps) {
  return (
    <div className="sb-actions">
      <PointerButton
        className="track-btn tuning-chip"
        title="Tuning & capo"
        expanded={p.tuningPanelOpen}
        onPress={p.onToggleTuningPanel}
      >
        {p.tuningChip}
      </PointerButton>
      <ModeToggle view={p.boardView} onChange={p.onBoardView} />
      {p.controls.freeze}
      {p.controls.cycler}
      {p.controls.omits}
      {p.controls.gear}
      {p.liveHost && (
        <button
          type="button"
          className="track-btn add-chord"
          title="Add this chord to the selected Session clip slot"
          onClick={p.onAddChord}
        >
          + Add Chord
        </button>
      )}
    </div>
  );
}

const Field = memo(function Field({ label, value }: { label: string; value: string }) {
  return (
    <span className="sb-field">
      <span className="sb-label">{label}</span>
      <span className="sb-value">{value}</span>
    </span>
  );
});
