// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { AudioNotice } from "./AudioNotice.tsx";
import { click, mount, type Mounted } from "./testing/index.ts";

let mounted: Mounted | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

const GONE = "The audio input device went away; plavo goes on with MIDI.";
const RATE = "The input runs at 8000 Hz, which plavo cannot listen at.";

const shown = () => mounted!.container.querySelector<HTMLElement>(".audio-notice");

describe("audio notice", () => {
  it("shows the native side's sentence until dismissed; a new one shows again", () => {
    mounted = mount(<AudioNotice notice="" />);
    expect(shown()).toBeNull();

    mounted.rerender(<AudioNotice notice={GONE} />);
    expect(shown()!.getAttribute("role")).toBe("alert");
    expect(shown()!.querySelector(".audio-notice-text")!.textContent).toBe(GONE);
    expect(shown()!.classList.contains("file-notice")).toBe(true);

    click(mounted.container.querySelector("[aria-label='Dismiss notice']")!);
    expect(shown()).toBeNull();
    // The same sentence repeated with later reports stays dismissed.
    mounted.rerender(<AudioNotice notice={GONE} />);
    expect(shown()).toBeNull();

    mounted.rerender(<AudioNotice notice={RATE} />);
    expect(shown()!.textContent).toContain(RATE);
  });

  it("shows a dismissed sentence again once it was cleared in between", () => {
    mounted = mount(<AudioNotice notice={GONE} />);
    click(mounted.container.querySelector("[aria-label='Dismiss notice']")!);
    mounted.rerender(<AudioNotice notice="" />);
    expect(shown()).toBeNull();
    mounted.rerender(<AudioNotice notice={GONE} />);
    expect(shown()!.textContent).toContain(GONE);
  });
});
