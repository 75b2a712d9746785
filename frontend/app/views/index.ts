// The page's views: the frame (AppView) and what it holds. Views draw
// snapshots and report user actions; they hold no chord logic.

export { AppView } from "./AppView.tsx";
