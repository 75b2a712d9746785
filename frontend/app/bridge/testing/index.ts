// Test stand-ins for the page's hosts: a fake plug-in editor (JUCE's page
// object, the native functions and events) with a small front-end library
// that speaks its protocol, and a fake Max-style container.

export {
  FakeBackend,
  fakeLibraryLoader,
  flushPromises,
  installFakeMax,
  installFakeNative,
  uninstallFakeNative,
} from "./fakeNative.ts";
export type { FakeNative, FakeNativeOptions } from "./fakeNative.ts";
