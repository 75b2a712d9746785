// The settings panel's row for the stand-alone app's audio input.

import "./ListenSetting.css";

export interface ListenSettingProps {
  listening: boolean;
  onToggle(): void;
}

/** "Listen to audio input": a checkbox, checked while the app listens. */
export function ListenSetting({ listening, onToggle }: ListenSettingProps) {
  return (
    <label
      className={"settings-row listen-setting" + (listening ? " is-on" : "")}
      title="Name the chords played into the audio input, as for MIDI notes"
    >
      <span className="settings-row-label">Listen to audio input</span>
      <input type="checkbox" className="listen-setting-box" checked={listening} onChange={onToggle} />
    </label>
  );
}
