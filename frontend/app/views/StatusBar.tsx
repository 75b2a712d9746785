import { useState, type ReactNode } from "react";
import { chordBoxText, percent, type AnalysisView } from "./readoutText.ts";
import type { BoardView } from "../state/types.ts";
import { PointerButton } from "./PointerButton.tsx";
import { OmitsChip } from "./OmitsChip.tsx";

export interface StatusBarProps {
  analysis: AnalysisView | null | undefined;
  tuningName: string;
  capo: number;
  liveHost: boolean;
  compact: boolean;
  frozen: boolean;
  voicingCount: number;
  voicingIndex: number;
  /** Pitch-class names the shown voicing leaves out of the chord. */
  omittedNames?: readonly string[];
  hintDismissed: boolean;
  settingsOpen: boolean;
  tuningPanelOpen: boolean;
  boardView: BoardView;
  onToggleFreeze(): void;
  onPrev(): void;
  onNext(): void;
  onDismissHint(): void;
  onToggleSettings(): void;
  onToggleTuningPanel(): void;
  onBoardView(view: BoardView): void;
  onAddChord(): void;
}

export function StatusBar(p: StatusBarProps) {
  const box = chordBoxText(p.analysis);
  const first = p.analysis?.matches[0];
  const pct = first ? percent(first.confidence) : 0;

  const freeze = p.liveHost ? (
    <PointerButton
      className={"freeze-btn" + (p.compact ? " track-btn" : "") + (p.frozen ? " is-frozen" : "")}
      pressed={p.frozen}
      title={p.frozen ? "Unfreeze — resume following live MIDI" : "Freeze the shown shape while MIDI plays"}
      onPress={p.onToggleFreeze}
    >
      {p.frozen ? "Frozen" : "Freeze"}
    </PointerButton>
  ) : null;

  const cycler =
    p.voicingCount > 1 ? (
      <div className="voicing-cycler">
        <span className="voicing-cycler-label">voicings</span>
        <PointerButton className="voicing-cycler-arrow" label="Previous voicing" onPress={p.onPrev}>
          ‹
        </PointerButton>
        <span className="voicing-cycler-count">
          {p.voicingIndex + 1}/{p.voicingCount}
        </span>
        <PointerButton className="voicing-cycler-arrow" label="Next voicing" onPress={p.onNext}>
          ›
        </PointerButton>
        {!p.hintDismissed && (
          <PointerButton className="voicing-cycler-hint" label="Dismiss hint" onPress={p.onDismissHint}>
            {p.voicingCount} shapes for this chord — try ‹ ›
          </PointerButton>
        )}
      </div>
    ) : null;
  const omits = <OmitsChip names={p.omittedNames ?? []} />;

  const gear = (
    <PointerButton
      className="settings-gear"
      label="Settings"
      title="Settings"
      expanded={p.settingsOpen}
      onPress={p.onToggleSettings}
    >
      ⚙
    </PointerButton>
  );

  let tail: ReactNode;
  if (p.compact) {
    tail = (
      <div className="sb-actions">
        <PointerButton
          className="track-btn tuning-chip"
          title="Tuning & capo"
          expanded={p.tuningPanelOpen}
          onPress={p.onToggleTuningPanel}
        >
          {p.tuningName + (p.capo > 0 ? ` +${p.capo}` : "")}
        </PointerButton>
        <ModeToggle view={p.boardView} onChange={p.onBoardView} />
        {freeze}
        {cycler}
        {omits}
        {gear}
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
  } else {
    tail = (
      <div className="sb-context">
        <Field label="Key" value={first ? first.rootName : "—"} />
        <Field label="Tuning" value={p.tuningName} />
        <span
          className={"sb-midi" + (p.liveHost ? " is-live" : "")}
          title={p.liveHost ? "Live MIDI input" : "No MIDI host"}
        >
          <span className="sb-midi-dot" />
          MIDI
        </span>
        {freeze}
        {cycler}
        {omits}
        {gear}
      </div>
    );
  }

  return (
    <header className="statusbar">
      <div className="wordmark">plavo</div>
      <div className={"sb-chord" + (box.empty ? " is-empty" : "")} aria-live="polite">
        <ChordSymbol symbol={box.symbol} />
        <span className="sb-name">{box.name}</span>
        {first && !p.compact && (
          <span className="sb-conf" title={`confidence ${pct}%`}>
            <span
              className="sb-conf-bar"
              role="meter"
              aria-label="Confidence"
              aria-valuemin={0}
              aria-valuemax={100}
              aria-valuenow={pct}
            >
              <span className="sb-conf-fill" style={{ width: `${pct}%` }} />
            </span>
            <span className="sb-conf-value">{pct}%</span>
          </span>
        )}
      </div>
      {tail}
    </header>
  );
}

/**
 * The chord's symbol. A new symbol fades in again on the same element: its
 * animation alternates between two keyframe rules that draw alike, since a
 * change of animation name restarts the animation.
 */
function ChordSymbol({ symbol }: { symbol: string }) {
  const [shown, setShown] = useState({ symbol, again: false });
  // Adjusted while rendering, as React advises for state that follows props.
  if (shown.symbol !== symbol) setShown({ symbol, again: !shown.again });
  return <span className={"sb-symbol" + (shown.again ? " is-again" : "")}>{symbol}</span>;
}

function Field({ label, value }: { label: string; value: string }) {
  return (
    <span className="sb-field">
      <span className="sb-label">{label}</span>
      <span className="sb-value">{value}</span>
    </span>
  );
}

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
