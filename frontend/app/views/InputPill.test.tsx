// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { InputPill, type InputPillProps } from "./InputPill.tsx";
import { mount, type Mounted } from "./testing/index.ts";

let mounted: Mounted | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

function pill(props: InputPillProps) {
  mounted = mount(<InputPill {...props} />);
  const root = mounted.container.firstElementChild as HTMLElement;
  const meter = root.querySelector<HTMLElement>("[role=meter]");
  return {
    text: root.textContent,
    className: root.className,
    title: root.title,
    meter: meter && {
      now: meter.getAttribute("aria-valuenow"),
      range: [meter.getAttribute("aria-valuemin"), meter.getAttribute("aria-valuemax")],
      transform: meter.querySelector<HTMLElement>(".sb-audio-meter-fill")!.style.transform,
    },
  };
}

const idle = { liveHost: true, audioAvailable: false, hearing: false, level: 0 };

describe("input pill", () => {
  it.each([
    ["no host", { ...idle, liveHost: false }, "sb-midi", "No MIDI host"],
    ["the plug-in", idle, "sb-midi is-live", "Live MIDI input"],
    [
      "the app, not hearing (a level is not drawn)",
      { ...idle, audioAvailable: true, level: 0.8 },
      "sb-midi is-live has-audio-input",
      "Live MIDI input",
    ],
  ])("reads MIDI without a meter under %s", (_, props, className, title) => {
    expect(pill(props)).toEqual({ text: "MIDI", className, title, meter: null });
  });

  it.each([
    [0, "0", "scaleX(0)"],
    [0.42, "42", "scaleX(0.42)"],
    [1, "100", "scaleX(1)"],
    [3.2, "100", "scaleX(1)"],
  ])("reads Audio in with the level %s drawn as %s%%", (level, now, transform) => {
    expect(pill({ liveHost: true, audioAvailable: true, hearing: true, level })).toEqual({
      text: "Audio in",
      className: "sb-midi is-live is-audio has-audio-input",
      title: "Listening to the audio input",
      meter: { now, range: ["0", "100"], transform },
    });
  });
});
