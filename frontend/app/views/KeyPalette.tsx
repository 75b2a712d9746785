import "./KeyPalette.css";
import type { ReactNode } from "react";

/** A chord chip's content: its numeral over its symbol. */
export interface PaletteChord {
  numeral: string;
  symbol: string;
  notes: readonly number[];
  mark?: string;
}

/** A chip of the "what follows" row: how often it follows the last chord. */
export interface PaletteNextChord extends PaletteChord {
  tier: "usually" | "sometimes" | "less often";
}

export interface KeyPaletteProps {
  /** The picker's keys after "Auto": value and name ("Db major"). */
  keys: readonly { value: string; name: string }[];
  /** The picker's value: "auto" or one of `keys`. */
  chosen: string;
  /** Without a key (Auto with no estimate) the palette asks for chords instead. */
  hasKey: boolean;
  chords: readonly PaletteChord[];
  sevenths: boolean;
  /** Symbol of the recall's last chord, "" without one. */
  lastSymbol: string;
  next: readonly PaletteNextChord[];
  onChooseKey(value: string): void;
  onToggleSevenths(): void;
  onChord(notes: readonly number[]): void;
}

const TIER_TITLES = { usually: "Usually", sometimes: "Sometimes", "less often": "Less often" } as const;
const TIER_CLASSES = { usually: " is-usually", sometimes: " is-sometimes", "less often": "" } as const;

function ChordChip(p: {
  chord: PaletteChord;
  className: string;
  label: string;
  title: string;
  onChord(notes: readonly number[]): void;
}) {
  return (
    <button
      type="button"
      className={"key-chip" + p.className}
      aria-label={p.label}
      title={p.title}
      onClick={() => p.onChord(p.chord.notes)}
    >
      <span className="key-chip-numeral">{p.chord.numeral}</span>
      <span className="key-chip-symbol">{p.chord.symbol}</span>
    </button>
  );
}

/** The second row: the key's chords that follow the last recent chord, by how often. */
function NextRow(p: KeyPaletteProps): ReactNode {
  if (!p.hasKey) return null;
  if (p.lastSymbol === "") return <span className="key-palette-hint">add a chord to see what usually follows it</span>;
  if (p.next.length === 0)
    return <span className="key-palette-hint">nothing in this key usually follows {p.lastSymbol}</span>;
  return (
    <>
      <span className="key-palette-label">after {p.lastSymbol}</span>
      {p.next.map((chord, i) => {
        const follows = `${TIER_TITLES[chord.tier]} follows ${p.lastSymbol}`;
        return (
          <ChordChip
            key={i}
            chord={chord}
            className={TIER_CLASSES[chord.tier]}
            label={`${chord.symbol} (${chord.numeral}), ${chord.tier} follows ${p.lastSymbol}`}
            title={follows}
            onChord={p.onChord}
          />
        );
      })}
    </>
  );
}

/** The chords of a key to play with a click, and which of them usually comes next. */
export function KeyPalette(p: KeyPaletteProps) {
  return (
    <section className="key-palette" aria-label="Key chords">
      <div className="key-palette-row">
        <select
          className="key-picker"
          aria-label="Key"
          title="The key of the chords: Auto follows the recent chords"
          value={p.chosen}
          onChange={(e) => p.onChooseKey(e.target.value)}
        >
          <option value="auto">Auto</option>
          {p.keys.map((k) => (
            <option key={k.value} value={k.value}>
              {k.name}
            </option>
          ))}
        </select>
        <button
          type="button"
          className={"key-sevenths" + (p.sevenths ? " is-on" : "")}
          aria-pressed={p.sevenths}
          title="Seventh chords instead of triads"
          onClick={p.onToggleSevenths}
        >
          7ths
        </button>
        {p.hasKey ? (
          p.chords.map((chord, i) => (
            <ChordChip
              key={i}
              chord={chord}
              className={chord.mark ? " is-marked" : ""}
              label={`${chord.symbol} (${chord.numeral})${chord.mark ? `, ${chord.mark}` : ""}`}
              title={`Put ${chord.symbol} on the board${chord.mark ? ` (${chord.mark})` : ""}`}
              onChord={p.onChord}
            />
          ))
        ) : (
          <span className="key-palette-hint">Play or add two chords to find the key</span>
        )}
      </div>
      <div className="key-palette-row">
        <NextRow {...p} />
      </div>
    </section>
  );
}

/** The strip's "Key chords" button, which opens and closes the palette. */
export function KeyChordsToggle({ open, onToggle }: { open: boolean; onToggle(): void }) {
  return (
    <button
      type="button"
      className={"key-chords-toggle" + (open ? " is-on" : "")}
      aria-pressed={open}
      title="The chords of a key, and which of them usually comes next"
      onClick={onToggle}
    >
      Key chords
    </button>
  );
}
