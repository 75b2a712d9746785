// Properties of the readers of stored records (local storage and the host
// project's UI-state string) over generated values: whatever was stored, the
// readers never throw, a valid field survives an invalid one beside it, and a
// UI-state write keeps every key it does not own.

import fc from "fast-check";
import { describe, expect, it } from "vitest";
import {
  createUiStateWriter,
  parseUiState,
  readQuery,
  readRecallStrip,
  readStored,
  UI_RECALL_KEY,
  UI_SETTINGS_KEY,
  validateCustomTunings,
  validateRecallEntry,
  validateSelection,
  validateSettings,
  validateTuning,
} from "./persistence.ts";

// ---- generators ----

/** Any string: lone surrogates, control characters and JSON-looking text included. */
const anyText = fc.oneof(fc.string({ unit: "binary" }), fc.string({ unit: "binary-ascii" }), fc.json());

/** Any JSON value, nested objects with arbitrary keys ("__proto__" among them) included. */
const anyJson = fc.jsonValue();

interface StoredEntry {
  symbol: string;
  shape: (null | "x" | number)[];
  notes: number[];
}

const validEntry: fc.Arbitrary<StoredEntry> = fc.record({
  symbol: fc.string(),
  shape: fc.array(fc.oneof(fc.constant(null), fc.constant("x" as const), fc.nat(24)), { minLength: 1, maxLength: 8 }),
  notes: fc.array(fc.integer({ min: -200, max: 300 }), { maxLength: 8 }),
});

/** Values that fail entry validation: a wrong field type or no object at all. */
const invalidEntry = fc.oneof(
  fc.oneof(fc.constant(null), fc.string(), fc.integer(), fc.array(fc.integer())),
  validEntry.map((e) => ({ ...e, symbol: 7 })),
  validEntry.map((e) => ({ ...e, shape: [] })),
  validEntry.map((e) => ({ ...e, shape: [...e.shape, 1.5] })),
  validEntry.map((e) => ({ ...e, notes: [...e.notes, "60"] })),
);

const validTuning = fc.record({
  id: fc.string(),
  name: fc.string(),
  strings: fc.array(fc.integer({ min: 0, max: 127 }), { minLength: 3, maxLength: 8 }),
});

const invalidTuning = fc.oneof(
  anyJson.filter((v) => validateTuning(v) === null),
  validTuning.map((t) => ({ ...t, strings: [...t.strings, 128] })),
  validTuning.map((t) => ({ ...t, id: null })),
);

/** A JSON object with keys the page does not own. */
const foreignKeys = fc.dictionary(fc.string(), anyJson, { maxKeys: 6 }).map((o) => {
  const copy = { ...o };
  delete copy[UI_SETTINGS_KEY];
  delete copy[UI_RECALL_KEY];
  return copy;
});

/** A local storage holding one text under each key. */
function storageWith(items: Record<string, string>): Storage {
  return {
    getItem: (key: string) => (Object.hasOwn(items, key) ? items[key] : null),
    setItem: (key: string, value: string) => {
      items[key] = value;
    },
    removeItem: (key: string) => {
      delete items[key];
    },
    clear: () => {},
    key: () => null,
    length: Object.keys(items).length,
  };
}

/** The stored form of an entry: exactly its three fields. */
const asStored = (e: StoredEntry) => ({
  symbol: e.symbol,
  shape: e.shape,
  notes: e.notes,
});

// ---- properties ----

describe("stored-record readers never throw", () => {
  const readers: [string, (value: unknown) => unknown][] = [
    ["validateSettings", validateSettings],
    ["validateSelection", validateSelection],
    ["validateCustomTunings", validateCustomTunings],
    ["validateRecallEntry", validateRecallEntry],
    ["readRecallStrip", readRecallStrip],
  ];

  it.each(readers)("%s takes any JSON value", (_name, read) => {
    fc.assert(fc.property(anyJson, (value) => void read(value)));
  });

  it("every reader takes any text stored under any key, and gives usable records", () => {
    fc.assert(
      fc.property(anyText, anyText, (key, text) => {
        const stored = readStored(storageWith({ [key]: text }), key);
        const settings = validateSettings(stored);
        const selection = validateSelection(stored);
        expect(typeof settings.flipStrings).toBe("boolean");
        expect(typeof settings.cyclerHintDismissed).toBe("boolean");
        expect(selection.tuningId).not.toBe("");
        expect(Number.isInteger(selection.capo) && selection.capo >= 0).toBe(true);
        validateCustomTunings(stored).forEach((t) => expect(validateTuning(t)).toEqual(t));
        readRecallStrip(parseUiState(text)?.[UI_RECALL_KEY]);
        readQuery(text);
      }),
    );
  });

  it("a storage that throws reads as missing", () => {
    const throwing = {
      ...storageWith({}),
      getItem: () => {
        throw new Error("denied");
      },
    };
    fc.assert(fc.property(anyText, (key) => readStored(throwing, key) === undefined));
  });
});

describe("a valid field survives an invalid one beside it", () => {
  it("in the settings record", () => {
    fc.assert(
      fc.property(
        fc.boolean(),
        anyJson.filter((v) => typeof v !== "boolean"),
        (valid, invalid) => {
          expect(validateSettings({ flipStrings: valid, cyclerHintDismissed: invalid }).flipStrings).toBe(valid);
          expect(validateSettings({ flipStrings: invalid, cyclerHintDismissed: valid }).cyclerHintDismissed).toBe(
            valid,
          );
        },
      ),
    );
  });

  it("in the selection record", () => {
    const invalidCapo = anyJson.filter((v) => !(typeof v === "number" && Number.isInteger(v) && v >= 0));
    const invalidId = anyJson.filter((v) => typeof v !== "string" || v === "");
    fc.assert(
      fc.property(fc.string({ minLength: 1 }), fc.nat(), invalidId, invalidCapo, (id, capo, badId, badCapo) => {
        expect(validateSelection({ tuningId: id, capo: badCapo }).tuningId).toBe(id);
        expect(validateSelection({ tuningId: badId, capo }).capo).toBe(capo);
      }),
    );
  });

  it("in the custom-tuning list, in order", () => {
    const item = fc.oneof(
      validTuning.map((t) => ({ valid: true, value: t })),
      invalidTuning.map((t) => ({ valid: false, value: t })),
    );
    fc.assert(
      fc.property(fc.array(item, { maxLength: 12 }), (items) => {
        const expected = items.filter((i) => i.valid).map((i) => i.value);
        expect(validateCustomTunings(items.map((i) => i.value))).toEqual(expected);
      }),
    );
  });

  it("in the recent-chords strip: its newest four valid entries and a valid grip", () => {
    const item = fc.oneof(
      validEntry.map((e) => ({ valid: e as StoredEntry | null, value: e as unknown })),
      invalidEntry.map((e) => ({ valid: null, value: e as unknown })),
    );
    const grip = fc.oneof(
      validEntry.map((e) => ({ valid: e as StoredEntry | null, value: e as unknown })),
      invalidEntry.map((e) => ({ valid: null, value: e as unknown })),
    );
    fc.assert(
      fc.property(fc.array(item, { maxLength: 12 }), grip, (items, g) => {
        const strip = readRecallStrip({ v: 1, recall: items.map((i) => i.value), grip: g.value });
        const expected = items.flatMap((i) => (i.valid ? [asStored(i.valid)] : []));
        expect(strip?.recall).toEqual(expected.slice(-4));
        expect(strip?.grip ?? null).toEqual(g.valid ? asStored(g.valid) : null);
      }),
    );
  });

  it("in the UI-state object: settings beside a broken strip and a strip beside broken settings", () => {
    fc.assert(
      fc.property(
        fc.record({ flipStrings: fc.boolean(), cyclerHintDismissed: fc.boolean() }),
        fc.array(validEntry, { minLength: 1, maxLength: 4 }),
        anyJson,
        foreignKeys,
        (settings, recall, broken, foreign) => {
          const withBrokenRecall = parseUiState(JSON.stringify({ ...foreign, settings, recallStrip: broken }));
          expect(validateSettings(withBrokenRecall?.[UI_SETTINGS_KEY])).toEqual(settings);

          const strip = { v: 1, recall, grip: null };
          const withBrokenSettings = parseUiState(JSON.stringify({ ...foreign, settings: broken, recallStrip: strip }));
          expect(readRecallStrip(withBrokenSettings?.[UI_RECALL_KEY])?.recall).toEqual(recall.map(asStored));
        },
      ),
    );
  });

  it("in local storage: each record reads on its own", () => {
    fc.assert(
      fc.property(fc.boolean(), fc.string({ minLength: 1 }), anyText, (flip, tuningId, garbage) => {
        const storage = storageWith({
          "plavo.settings.v1": JSON.stringify({ flipStrings: flip }),
          "plavo.selection.v1": JSON.stringify({ tuningId }),
          "plavo.customTunings.v1": garbage,
        });
        expect(validateSettings(readStored(storage, "plavo.settings.v1")).flipStrings).toBe(flip);
        expect(validateSelection(readStored(storage, "plavo.selection.v1")).tuningId).toBe(tuningId);
      }),
    );
  });
});

describe("a UI-state write keeps the keys it does not own", () => {
  const ownKey = fc.constantFrom(UI_SETTINGS_KEY, UI_RECALL_KEY);

  it("over any object, with its own key set to what was written", async () => {
    await fc.assert(
      fc.asyncProperty(foreignKeys, anyJson, ownKey, anyJson, async (foreign, old, key, value) => {
        let text: string | null = JSON.stringify({ ...foreign, [key]: old });
        const writer = createUiStateWriter({
          loadUiState: async () => text,
          saveUiState: (next) => {
            text = next;
          },
        });
        await writer.write(key, value);
        expect(JSON.parse(text)).toEqual(JSON.parse(JSON.stringify({ ...foreign, [key]: value })));
      }),
    );
  });

  it("for two writes requested together, each keeping the other's key", async () => {
    await fc.assert(
      fc.asyncProperty(foreignKeys, anyJson, anyJson, async (foreign, settings, strip) => {
        let text: string | null = JSON.stringify(foreign);
        const writer = createUiStateWriter({
          loadUiState: async () => text,
          saveUiState: async (next) => {
            text = next;
          },
        });
        await Promise.all([writer.write(UI_SETTINGS_KEY, settings), writer.write(UI_RECALL_KEY, strip)]);
        const expected = { ...foreign, [UI_SETTINGS_KEY]: settings, [UI_RECALL_KEY]: strip };
        expect(JSON.parse(text)).toEqual(JSON.parse(JSON.stringify(expected)));
      }),
    );
  });

  it("over any stored text: never throws, and leaves text that parses to an object or untouched", async () => {
    await fc.assert(
      fc.asyncProperty(fc.option(anyText), ownKey, anyJson, async (stored, key, value) => {
        let text: string | null = stored;
        const writer = createUiStateWriter({
          loadUiState: async () => text,
          saveUiState: (next) => {
            text = next;
          },
        });
        await writer.write(key, value);
        if (text !== stored) {
          const written = parseUiState(text);
          expect(written).not.toBeNull();
          expect(JSON.stringify(written?.[key])).toEqual(JSON.stringify(value));
        }
      }),
    );
  });
});
