// The status bar: the wordmark, the chord box (symbol, name, confidence) and,
// by layout, the context fields or the compact action group.

import "./StatusBar.css";
import { useState, memo, type ReactNode } from "react";
import type { BoardView } from "../state/index.ts";
import { ConfidenceMeter } from "./ConfidenceMeter.tsx";
import { OmitsChip } from "./OmitsChip.tsx";
import { PointerButton } from "./PointerButton.tsx";
import { chordBoxText, percent, type AnalysisView } from "./readoutText.ts";
import { CompactActions, NormalContext, type StatusControls } from "./StatusContext.tsx";
import { VoicingCycler } from "./VoicingCycler.tsx";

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
  /**
   * The normal layout's input pill, drawn by the caller so that it can follow
   * the audio level without the bar; the MIDI pill when absent.
   */
  inputPill?: ReactNode;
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
  const controls = statusControls(p);
  return (
    <header className="statusbar">
      <div className="wordmark">plavo</div>
      <div className={"sb-chord" + (box.empty ? " is-empty" : "")} aria-live="polite">
        <ChordSymbol symbol={box.symbol} />
        <span className="sb-name">{box.name}</span>
        {first && !p.compact && <ConfidenceMeter percent={percent(first.confidence)} />}
      </div>
      {p.compact ? (
        <CompactActions
          tuningChip={p.tuningName + (p.capo > 0 ? ` +${p.capo}` : "")}
          tuningPanelOpen={p.tuningPanelOpen}
          boardView={p.boardView}
          liveHost={p.liveHost}
          controls={controls}
          onToggleTuningPanel={p.onToggleTuningPanel}
          onBoardView={p.onBoardView}
          onAddChord={p.onAddChord}
        />
      ) : (
        <NormalContext
          keyName={first ? first.rootName : "—"}
          tuningName={p.tuningName}
          liveHost={p.liveHost}
          inputPill={p.inputPill}
          controls={controls}
        />
      )}
    </header>
  );
}

/** Freeze (under a live host), the voicing cycler, the omissions chip and the settings button. */
function statusControls(p: StatusBarProps): StatusControls {
  return {
    freeze: p.liveHost ? (
      <PointerButton
        className={"freeze-btn" + (p.compact ? " track-btn" : "") + (p.frozen ? " is-frozen" : "")}
        pressed={p.frozen}
        title={p.frozen ? "Unfreeze — resume following live MIDI" : "Freeze the shown shape while MIDI plays"}
        onPress={p.onToggleFreeze}
      >
        {p.frozen ? "Frozen" : "Freeze"}
      </PointerButton>
    ) : null,
    cycler: (
      <VoicingCycler
        count={p.voicingCount}
        index={p.voicingIndex}
        hintDismissed={p.hintDismissed}
        onPrev={p.onPrev}
        onNext={p.onNext}
        onDismissHint={p.onDismissHint}
      />
    ),
    omits: <OmitsChip names={p.omittedNames ?? []} />,
    gear: (
      <PointerButton
        className="settings-gear"
        label="Settings"
        title="Settings"
        expanded={p.settingsOpen}
        onPress={p.onToggleSettings}
      >
        ⚙
      </PointerButton>
    ),
  };
}

/**
 * The chord's symbol. A new symbol fades in again on the same element: its
 * animation alternates between two keyframe rules that draw alike, since a
 * change of animation name restarts the animation.
 */
const ChordSymbol = memo(function ChordSymbol({ symbol }: { symbol: string }) {
  const [shown, setShown] = useState({ symbol, again: false });
  // Adjusted while rendering, as React advises for state that follows props.
  if (shown.symbol !== symbol) setShown({ symbol, again: !shown.again });
  return <span className={"sb-symbol" + (shown.again ? " is-again" : "")}>{symbol}</span>;
});
