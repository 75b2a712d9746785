import "./Controls.css";
import { useState, memo, type ReactNode } from "react";
import { tuningPresetList, type Tuning } from "../../engine/index.ts";
import { PointerButton } from "./PointerButton.tsx";
import { TuningEditor, draftOf, type OpenDraft } from "./TuningEditor.tsx";

const CAPO_MAX = 12;

export const CapoStepper = memo(function CapoStepper({
  capo,
  labelId,
  onCapoChange,
}: {
  capo: number;
  labelId: string;
  onCapoChange(capo: number): void;
}) {
  return (
    <div className="stepper" role="group" aria-labelledby={labelId}>
      <button
        type="button"
        className="glass-button"
        aria-label="Lower capo"
        title="Lower capo"
        disabled={capo <= 0}
        onClick={() => onCapoChange(Math.max(0, capo - 1))}
      >
        −
      </button>
      <span className="stepper-value">{capo === 0 ? "Off" : capo}</span>
      <button
        type="button"
        className="glass-button"
        aria-label="Raise capo"
        title="Raise capo"
        disabled={capo >= CAPO_MAX}
        onClick={() => onCapoChange(Math.min(CAPO_MAX, capo + 1))}
      >
        +
      </button>
    </div>
  );
});

export interface TuningControlsProps {
  tuningId: string;
  capo: number;
  customTunings: readonly Tuning[];
  currentCustom: Tuning | null;
  canReplay: boolean;
  onTuningChange(id: string): void;
  onCapoChange(capo: number): void;
  onSaveCustomTuning(tuning: Tuning): void;
  onDeleteCustomTuning(id: string): void;
  onClear(): void;
  onReplay(): void;
}

/** The transport bar of the normal layout. */
export function Transport(p: TuningControlsProps) {
  const [draft, setDraft] = useState<OpenDraft>(null);
  return (
    <footer className="transport">
      <div className="module-tabs" role="tablist">
        <span className="module-tab is-active" role="tab" aria-selected="true">
          Fretboard
        </span>
      </div>
      {draft !== null ? (
        <TuningEditor
          key={draft === "new" ? "new" : draft.id}
          draft={draft === "new" ? null : draft}
          onSave={p.onSaveCustomTuning}
          onDelete={p.onDeleteCustomTuning}
          onClose={() => setDraft(null)}
        />
      ) : (
        <TransportControls {...p} onEditTuning={() => setDraft(p.currentCustom ? draftOf(p.currentCustom) : "new")} />
      )}
    </footer>
  );
}

/** The transport's controls: tuning (with its editor button), capo, Clear and Replay. */
function TransportControls(p: TuningControlsProps & { onEditTuning(): void }) {
  return (
    <div className="controls">
      <div className="control">
        <label className="control-label" htmlFor="tuning-select">
          Tuning
        </label>
        <TuningSelect tuningId={p.tuningId} customTunings={p.customTunings} onTuningChange={p.onTuningChange} />
        <button type="button" className="glass-button" onClick={p.onEditTuning}>
          {p.currentCustom ? "Edit" : "+ Custom"}
        </button>
      </div>
      <div className="control">
        <span className="control-label" id="capo-label">
          Capo
        </span>
        <CapoStepper capo={p.capo} labelId="capo-label" onCapoChange={p.onCapoChange} />
      </div>
      <div className="control">
        <button type="button" className="glass-button" onClick={p.onClear}>
          Clear
        </button>
      </div>
      <div className="control">
        <button type="button" className="glass-button" disabled={!p.canReplay} onClick={p.onReplay}>
          ▶ Replay
        </button>
      </div>
    </div>
  );
}

/** The tuning drop-down: the built-in tunings, then the custom ones. */
const TuningSelect = memo(function TuningSelect(
  p: Pick<TuningControlsProps, "tuningId" | "customTunings" | "onTuningChange">,
) {
  return (
    <select
      id="tuning-select"
      className="glass-select"
      value={p.tuningId}
      onChange={(e) => p.onTuningChange(e.target.value)}
    >
      <optgroup label="Built-in">
        {tuningPresetList().map((t) => (
          <option key={t.id} value={t.id}>
            {t.name}
          </option>
        ))}
      </optgroup>
      {p.customTunings.length > 0 && (
        <optgroup label="Custom">
          {p.customTunings.map((t) => (
            <option key={t.id} value={t.id}>
              {t.name}
            </option>
          ))}
        </optgroup>
      )}
    </select>
  );
});

/** A tuning's name without its parenthesised tail: "Standard (E A D G B E)" gives "Standard". */
export function shortTuningName(name: string): string {
  if (!/\)\s*$/.test(name)) return name;
  const open = name.indexOf("(");
  if (open < 0) return name;
  const short = name.slice(0, open).replace(/\s+$/, "");
  return short === "" ? name : short;
}

export interface TuningPanelProps extends TuningControlsProps {
  /** null: the list; else the editor with that draft. */
  draft: OpenDraft;
  onDraft(draft: OpenDraft): void;
  onClose(): void;
}

/** The compact layout's tuning panel. */
export function TuningPanel(p: TuningPanelProps) {
  const all = [...tuningPresetList(), ...p.customTunings];
  return (
    <div className="tuning-overlay" role="dialog" aria-label="Tuning">
      <div className="tuning-overlay-head">
        <span className="tuning-overlay-title">Tuning</span>
        {p.draft === null && (
          <>
            <div className="tuning-overlay-capo">
              <span className="tuning-overlay-capo-label" id="compact-capo-label">
                Capo
              </span>
              <CapoStepper capo={p.capo} labelId="compact-capo-label" onCapoChange={p.onCapoChange} />
            </div>
            <button
              type="button"
              className="glass-button"
              onClick={() => p.onDraft(p.currentCustom ? draftOf(p.currentCustom) : "new")}
            >
              {p.currentCustom ? "Edit Custom" : "+ Custom"}
            </button>
          </>
        )}
        <PointerButton
          className="tuning-overlay-close"
          label="Close tuning panel"
          title="Close tuning panel"
          onPress={p.onClose}
        >
          ×
        </PointerButton>
      </div>
      {p.draft === null ? (
        <div className="tuning-list" role="listbox" aria-label="Tuning">
          {all.map((t) => (
            <PointerButton
              key={t.id}
              role="option"
              className={"tuning-option" + (t.id === p.tuningId ? " is-selected" : "")}
              selected={t.id === p.tuningId}
              title={t.name}
              onPress={() => p.onTuningChange(t.id)}
            >
              {shortTuningName(t.name)}
            </PointerButton>
          ))}
        </div>
      ) : (
        <TuningEditor
          key={p.draft === "new" ? "new" : p.draft.id}
          draft={p.draft === "new" ? null : p.draft}
          onSave={p.onSaveCustomTuning}
          onDelete={p.onDeleteCustomTuning}
          onClose={() => p.onDraft(null)}
        />
      )}
    </div>
  );
}

export interface SettingsPanelProps {
  flipStrings: boolean;
  onFlip(): void;
  leftHanded: boolean;
  onLeftHanded(): void;
  onClose(): void;
  /** More rows after the board's settings (the audio input's, where the app has one). */
  children?: ReactNode;
}

export function SettingsPanel({
  flipStrings,
  onFlip,
  leftHanded,
  onLeftHanded,
  onClose,
  children,
}: SettingsPanelProps) {
  return (
    <div className="settings-overlay" role="dialog" aria-label="Settings">
      <div className="settings-overlay-head">
        <span className="settings-overlay-title">Settings</span>
        <PointerButton className="tuning-overlay-close" label="Close settings" title="Close settings" onPress={onClose}>
          ×
        </PointerButton>
      </div>
      <SettingsRow
        label="Flip strings"
        on={flipStrings}
        value={flipStrings ? "Low on top" : "High on top"}
        title="Which way up the board is drawn — display only, the chords are unchanged"
        onToggle={onFlip}
      />
      <SettingsRow
        label="Left-handed"
        on={leftHanded}
        value={leftHanded ? "On" : "Off"}
        title="Mirror the fretboard for a left-handed player — display only, the chords are unchanged"
        onToggle={onLeftHanded}
      />
      {children}
    </div>
  );
}

interface SettingsRowProps {
  label: string;
  on: boolean;
  value: string;
  title: string;
  onToggle(): void;
}

/** One on/off setting: its name, its current value, pressed while on. */
function SettingsRow({ label, on, value, title, onToggle }: SettingsRowProps) {
  return (
    <PointerButton className={"settings-row" + (on ? " is-on" : "")} pressed={on} title={title} onPress={onToggle}>
      <span className="settings-row-label">{label}</span>
      <span className="settings-row-value">{value}</span>
    </PointerButton>
  );
}
