import { preparedDragFile, subscribeFileFailures } from "../bridge/index.ts";
import type { AppActions, AppSnapshot } from "../state/types.ts";
import { Fretboard } from "./Fretboard.tsx";
import { Piano } from "./Piano.tsx";
import { StatusBar } from "./StatusBar.tsx";
import { Readout } from "./Readout.tsx";
import { RecallStrip } from "./RecallStrip.tsx";
import { DragGrip } from "./DragGrip.tsx";
import { FileNotice } from "./FileNotice.tsx";
import { SettingsPanel, Transport, TuningPanel } from "./Controls.tsx";
import type { AnalysisView } from "./readout.ts";

/** Displacement filters that roughen the compact layout's lines, defined once. */
function SketchFilters() {
  const filter = (id: string, type: "turbulence" | "fractalNoise", freq: string, seed: number, scale: number) => (
    <filter id={id} x="-10%" y="-10%" width="120%" height="120%">
      <feTurbulence type={type} baseFrequency={freq} numOctaves={2} seed={seed} result="noise" />
      <feDisplacementMap in="SourceGraphic" in2="noise" scale={scale} xChannelSelector="R" yChannelSelector="G" />
    </filter>
  );
  return (
    <svg className="svg-filters" aria-hidden="true" focusable="false">
      <defs>
        {filter("wobble1", "turbulence", "0.012", 7, 2.2)}
        {filter("wobble2", "turbulence", "0.014", 23, 2.4)}
        {filter("rough", "fractalNoise", "0.04 0.05", 9, 2.4)}
      </defs>
    </svg>
  );
}

export function AppView({ snap, act }: { snap: AppSnapshot; act: AppActions }) {
  const analysis: AnalysisView = snap.shownAnalysis;
  const compact = snap.compact;

  const tuningControls = {
    tuningId: snap.tuning.id,
    capo: snap.capo,
    customTunings: snap.customTunings,
    currentCustom: snap.currentCustomTuning,
    canReplay: snap.canReplay,
    onTuningChange: act.onTuningChange,
    onCapoChange: act.onCapoChange,
    onSaveCustomTuning: act.onSaveCustomTuning,
    onDeleteCustomTuning: act.onDeleteCustomTuning,
    onClear: act.onClear,
    onReplay: act.onReplay,
  };

  const fretboard = (
    <Fretboard
      config={snap.config}
      shape={snap.shownShape}
      fretCount={snap.fretCount}
      flip={snap.settings.flipStrings}
      onSetString={act.onSetString}
    />
  );
  const piano = (
    <Piano
      config={snap.config}
      notes={snap.pianoNotes}
      selection={snap.pianoSelection}
      compact={compact}
      onToggleKey={act.onToggleKey}
    />
  );

  return (
    <div className={"shell" + (compact ? " compact" : "")}>
      <SketchFilters />
      <StatusBar
        analysis={analysis}
        tuningName={snap.tuningName}
        capo={snap.capo}
        liveHost={snap.liveHost}
        compact={compact}
        frozen={snap.frozen}
        voicingCount={snap.voicings.length}
        voicingIndex={snap.shownVoicingIndex}
        hintDismissed={snap.settings.cyclerHintDismissed}
        settingsOpen={snap.settingsOpen}
        tuningPanelOpen={snap.tuningPanelOpen}
        boardView={snap.boardView}
        onToggleFreeze={act.toggleFreeze}
        onPrev={act.onPrev}
        onNext={act.onNext}
        onDismissHint={act.onDismissHint}
        onToggleSettings={() => act.setSettingsOpen(!snap.settingsOpen)}
        onToggleTuningPanel={() => act.setTuningPanelOpen(!snap.tuningPanelOpen)}
        onBoardView={act.setBoardView}
        onAddChord={act.onAddClip}
      />
      <main className="viewport">
        {compact ? (
          <div className="stage">{snap.boardView === "piano" ? piano : fretboard}</div>
        ) : (
          <>
            <div className="stage">
              {fretboard}
              <RecallStrip recall={snap.recallList} onRecall={act.onRecall} />
              {piano}
            </div>
            <Readout analysis={analysis} />
            {snap.nativeHost && (
              // The grip's row keeps its height while the grip is absent, so that
              // the board does not move under the pointer when the first note lands.
              <div className="drag-grip-slot">
                <DragGrip
                  shownNotes={snap.shownNotes}
                  recallCount={snap.recallList.length}
                  windowsHost={snap.windowsHost}
                  pageDrag={snap.pageDragHost}
                  preparedDragFile={preparedDragFile}
                  armChordDrag={act.armChordDrag}
                  beginChordDrag={act.beginChordDrag}
                  exportChord={act.exportChord}
                  armSequenceDrag={act.armSequenceDrag}
                  beginSequenceDrag={act.beginSequenceDrag}
                  exportSequence={act.exportSequence}
                  disarmDrag={act.disarmDrag}
                />
              </div>
            )}
            {snap.nativeHost && <FileNotice subscribe={subscribeFileFailures} />}
          </>
        )}
        {snap.settingsOpen && (
          <SettingsPanel
            flipStrings={snap.settings.flipStrings}
            onFlip={() => act.updateSettings({ flipStrings: !snap.settings.flipStrings })}
            onClose={() => act.setSettingsOpen(false)}
          />
        )}
        {compact && snap.tuningPanelOpen && (
          <TuningPanel
            {...tuningControls}
            draft={snap.tuningDraft}
            onDraft={act.setTuningDraft}
            onClose={() => {
              act.setTuningDraft(null);
              act.setTuningPanelOpen(false);
            }}
          />
        )}
      </main>
      {!compact && <Transport {...tuningControls} />}
    </div>
  );
}
