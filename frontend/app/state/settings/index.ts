// Settings and panels: the settings record's operations and the settings
// and tuning panels' open state.

export { panelActions } from "./panelActions.ts";
export { applySettings, settingsActions } from "./settingsActions.ts";
