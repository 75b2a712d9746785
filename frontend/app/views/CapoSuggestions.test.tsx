// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import type { CapoSuggestion } from "../../engine/index.ts";
import { CapoSuggestions, capoSuggestionTitle, shapeText } from "./CapoSuggestions.tsx";
import { click, mount, type Mounted } from "./testing/index.ts";

const suggestion = (capo: number, shapes: ((number | "x")[] | null)[], openCount: number): CapoSuggestion => ({
  capo,
  openCount,
  difficulty: 0,
  chords: shapes.map((shape) => ({ shape, open: false, difficulty: 0 })),
});

let mounted: Mounted | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

describe("capo suggestions list", () => {
  it.each([
    [suggestion(2, [[0], [0], [0], [0]], 4), "Capo 2 — 4 of 4 open"],
    [suggestion(0, [[0], [1]], 1), "No capo — 1 of 2 open"],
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
      symbols: ["F", "Bb"],
      suggestions: [
        suggestion(
          1,
          [
            [0, 2, 2, 1, 0, 0],
            ["x", 0, 2, 2, 2, 0],
          ],
          2,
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
    expect(option.getAttribute("aria-label")).toBe("Capo 1 — 2 of 2 open");
    expect([...option.querySelectorAll(".capo-shape")].map((el) => el.textContent)).toEqual(["F022100", "Bbx02220"]);
    click(option);
    expect(onChoose).toHaveBeenCalledWith(props.suggestions[0]);
  });
});
