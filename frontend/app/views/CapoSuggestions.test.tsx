// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import type { CapoSuggestion } from "../../engine/index.ts";
import { CapoSuggestions, capoSuggestionTitle, shapeText } from "./CapoSuggestions.tsx";
import { click, mount, type Mounted } from "./testing/index.ts";

type Played = [shape: (number | "x")[] | null, shapeName: string | null, capoName: string | null];
const suggestion = (capo: number, chords: Played[], openCount: number): CapoSuggestion => ({
  capo,
  openCount,
  barreCount: 0,
  difficulty: 0,
  chords: chords.map(([shape, shapeName, capoName]) => ({
    shape,
    shapeName,
    capoName,
    open: shapeName !== null,
    barre: false,
    difficulty: 0,
  })),
});

let mounted: Mounted | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

describe("capo suggestions list", () => {
  it.each([
    [
      suggestion(
        5,
        [
          [[3, 2, 0, 0, 0, 3], "G", "G"],
          [[0, 2, 2, 0, 0, 0], "Em", "Em"],
        ],
        2,
      ),
      "Capo 5 — play G Em",
    ],
    // a chord without a shape name goes by its name under the capo, or by its shape without a name
    [
      suggestion(
        0,
        [
          [[1, 3, 3, 2, 1, 1], null, "F"],
          [["x", 3, 2, 0, 1, 0], "C", "C"],
          [[0, 2, 2, 0, 0, 0], null, null],
        ],
        1,
      ),
      "No capo — play F C 022000",
    ],
  ])("titles %#: %s", (s, title) => {
    expect(capoSuggestionTitle(s)).toBe(title);
  });

  it.each([
    [["x", 3, 2, 0, 1, 0], "x32010"],
    [["x", 10, 12, 12, 12, 10], "x-10-12-12-12-10"],
    [null, "—"],
  ] as const)("writes %j as %s", (shape, text) => {
    expect(shapeText(shape as never)).toBe(text);
  });

  it("shows the list only while open and reports the capo chosen", () => {
    const onChoose = vi.fn();
    const props = {
      symbols: ["F", "F/A"],
      suggestions: [
        suggestion(
          1,
          [
            [[0, 2, 2, 1, 0, 0], "E", "E"],
            [[1, 3, 3, 2, 1, 1], null, "E"],
          ],
          1,
        ),
      ],
      currentCapo: 0,
      onToggle: () => {},
      onChoose,
    };
    mounted = mount(<CapoSuggestions {...props} open={false} />);
    expect(mounted.container.querySelector(".capo-list")).toBeNull();
    expect(mounted.container.querySelector(".capo-toggle")!.getAttribute("aria-expanded")).toBe("false");
    mounted.rerender(<CapoSuggestions {...props} open />);
    const option = mounted.container.querySelector<HTMLElement>(".capo-option")!;
    expect(option.getAttribute("aria-label")).toBe("Capo 1 — play E E, 1 of 2 open");
    expect(option.querySelector(".capo-option-count")!.textContent).toBe("1 of 2 open");
    expect([...option.querySelectorAll(".capo-shape")].map((el) => el.textContent)).toEqual([
      "F → E 022100",
      "F/A 133211",
    ]);
    click(option);
    expect(onChoose).toHaveBeenCalledWith(props.suggestions[0]);
  });
});
