import { useState, type KeyboardEvent } from "react";
import { noteName, parseTuningText, type Tuning } from "../../engine/index.ts";

/** What the editor starts from: nothing (a new tuning) or an existing custom tuning. */
export interface TuningDraft {
  id: string;
  name: string;
  notes: string;
}

/** An open editor: "new" or an existing tuning's draft; null while closed. */
export type OpenDraft = null | "new" | TuningDraft;

export function draftOf(tuning: Tuning): TuningDraft {
  return { id: tuning.id, name: tuning.name, notes: tuning.strings.map((n) => noteName(n)).join(" ") };
}

export interface TuningEditorProps {
  draft: TuningDraft | null;
  onSave(tuning: Tuning): void;
  onDelete(id: string): void;
  /** Closes the editor; called after Save, Delete and Cancel. */
  onClose(): void;
  /** Clock for new ids. */
  now?: () => number;
}

export function TuningEditor({ draft, onSave, onDelete, onClose, now = Date.now }: TuningEditorProps) {
  const [name, setName] = useState(draft?.name ?? "");
  const [notes, setNotes] = useState(draft?.notes ?? "");
  const parsed = parseTuningText(notes);
  const canSave = parsed.ok && name.trim() !== "";

  const save = () => {
    if (!canSave || !parsed.ok) return;
    onSave({ id: draft?.id ?? `custom-${now()}`, name: name.trim(), strings: parsed.strings });
    onClose();
  };
  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key !== "Enter") return;
    e.preventDefault();
    save();
  };

  return (
    <div className="tuning-editor">
      <label className="tuning-editor-field">
        <span>Name</span>
        <input
          id="tuning-editor-name"
          className="glass-input"
          type="text"
          placeholder="My Tuning"
          value={name}
          onChange={(e) => setName(e.target.value)}
          onKeyDown={onKeyDown}
        />
      </label>
      <NotesField notes={notes} parsed={parsed} onChange={setNotes} onKeyDown={onKeyDown} />
      <EditorActions
        onDelete={draft ? () => onDelete(draft.id) : undefined}
        onClose={onClose}
        canSave={canSave}
        onSave={save}
      />
    </div>
  );
}

interface NotesFieldProps {
  notes: string;
  parsed: ReturnType<typeof parseTuningText>;
  onChange(notes: string): void;
  onKeyDown(e: KeyboardEvent<HTMLInputElement>): void;
}

/** The strings' notes, low to high, with the parse error under them. */
function NotesField({ notes, parsed, onChange, onKeyDown }: NotesFieldProps) {
  return (
    <label className="tuning-editor-field">
      <span>Strings (low → high)</span>
      <input
        id="tuning-editor-notes"
        className={"glass-input" + (parsed.ok ? "" : " is-invalid")}
        type="text"
        placeholder="D2 A2 D3 G3 B3 E4"
        value={notes}
        aria-invalid={!parsed.ok}
        aria-describedby={parsed.ok ? undefined : "tuning-editor-error"}
        onChange={(e) => onChange(e.target.value)}
        onKeyDown={onKeyDown}
      />
      {!parsed.ok && (
        <span className="tuning-editor-error" id="tuning-editor-error">
          {parsed.error}
        </span>
      )}
    </label>
  );
}

/** Delete (for an existing tuning), Cancel and Save; each closes the editor. */
function EditorActions(p: { onDelete?: () => void; onClose(): void; canSave: boolean; onSave(): void }) {
  return (
    <div className="tuning-editor-actions">
      {p.onDelete && (
        <button
          type="button"
          className="glass-button tuning-editor-delete"
          onClick={() => {
            p.onDelete!();
            p.onClose();
          }}
        >
          Delete
        </button>
      )}
      <button type="button" className="glass-button" onClick={p.onClose}>
        Cancel
      </button>
      <button type="button" className="glass-button tuning-editor-save" disabled={!p.canSave} onClick={p.onSave}>
        Save
      </button>
    </div>
  );
}
