import "./AppView.css";
import { subscribeFileFailures } from "../bridge/index.ts";
import { shallowEqual, useAppSelector, type AppSnapshot } from "../state/index.ts";
import {
  StoreDragGrip,
  StoreFretboard,
  StorePiano,
  StoreReadout,
  StoreRecallStrip,
  StoreSettingsPanel,
  StoreStatusBar,
  StoreTransport,
  StoreTuningPanel,
} from "./StoreViews.tsx";
import { StoreKeyPalette } from "./KeyPaletteControls.tsx";
import { FileNotice } from "./FileNotice.tsx";
import { StoreAudioNotice } from "./AudioInputViews.tsx";
import { trackStageHeight } from "./stageHeight.ts";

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

const selectLayout = (s: AppSnapshot) => ({
  compact: s.compact,
  boardView: s.boardView,
  nativeHost: s.nativeHost,
  settingsOpen: s.settingsOpen,
  tuningPanelOpen: s.tuningPanelOpen,
  keyPalette: s.keyPalette !== null,
});

/** The page: the status bar, the stage with the board, and the transport or the panels. */
export function AppView() {
  const { compact, boardView, nativeHost, settingsOpen, tuningPanelOpen, keyPalette } = useAppSelector(
    selectLayout,
    shallowEqual,
  );
  return (
    <div className={"shell" + (compact ? " compact" : "")}>
      <SketchFilters />
      <StoreStatusBar />
      <main className="viewport">
        {compact ? (
          <div className="stage" ref={trackStageHeight}>
            {boardView === "piano" ? <StorePiano /> : <StoreFretboard />}
          </div>
        ) : (
          <>
            <div className={"stage" + (keyPalette ? " has-key-palette" : "")} ref={trackStageHeight}>
              <StoreFretboard />
              <StoreRecallStrip />
              {keyPalette && <StoreKeyPalette />}
              <StorePiano />
            </div>
            <StoreReadout />
            {nativeHost && (
              // The grip's row keeps its height while the grip is absent, so that
              // the board does not move under the pointer when the first note lands.
              <div className="drag-grip-slot">
                <StoreDragGrip />
              </div>
            )}
            {nativeHost && <FileNotice subscribe={subscribeFileFailures} />}
          </>
        )}
        {settingsOpen && <StoreSettingsPanel />}
        {nativeHost && <StoreAudioNotice />}
        {compact && tuningPanelOpen && <StoreTuningPanel />}
      </main>
      {!compact && <StoreTransport />}
    </div>
  );
}
