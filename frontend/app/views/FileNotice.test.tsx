// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act } from "react";
import type { FileFailureHandler } from "../bridge/index.ts";
import { FILE_NOTICE_MS, FileNotice } from "./FileNotice.tsx";
import { mount, type Mounted } from "./testing/index.ts";

let mounted: Mounted | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
  vi.useRealTimers();
});

/** A native side whose failures the test reports by hand. */
function failures() {
  let handler: FileFailureHandler | null = null;
  let unsubscribed = 0;
  const subscribe = async (h: FileFailureHandler) => {
    handler = h;
    return () => {
      unsubscribed++;
    };
  };
  return {
    subscribe,
    report: (f: "drag" | "export") => act(() => handler!(f)),
    unsubscribed: () => unsubscribed,
  };
}

const notice = () => mounted!.container.querySelector(".file-notice");

describe("file notice", () => {
  it("says what failed and goes by itself; a new failure shows afresh", async () => {
    vi.useFakeTimers();
    const native = failures();
    mounted = mount(<FileNotice subscribe={native.subscribe} />);
    await act(async () => {});
    expect(notice()).toBeNull();

    native.report("drag");
    expect(notice()!.textContent).toBe("The chord could not be prepared for dragging.");
    expect(notice()!.getAttribute("role")).toBe("status");
    act(() => vi.advanceTimersByTime(FILE_NOTICE_MS - 100));
    native.report("export");
    expect(notice()!.textContent).toBe("The MIDI file could not be saved.");
    act(() => vi.advanceTimersByTime(FILE_NOTICE_MS - 100));
    expect(notice()).not.toBeNull();
    act(() => vi.advanceTimersByTime(100));
    expect(notice()).toBeNull();
  });

  it("stops listening when it goes", async () => {
    const native = failures();
    mounted = mount(<FileNotice subscribe={native.subscribe} />);
    await act(async () => {});
    mounted.unmount();
    mounted = null;
    expect(native.unsubscribed()).toBe(1);
  });
});
