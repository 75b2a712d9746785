import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./styles/app.css";
import { AppStateProvider, useAppActions, useAppState } from "./state/index.ts";
import { AppView } from "./views/AppView.tsx";

function App() {
  return <AppView snap={useAppState()} act={useAppActions()} />;
}

const root = document.getElementById("root");
if (!root) throw new Error("#root element not found");

createRoot(root).render(
  <StrictMode>
    <AppStateProvider>
      <App />
    </AppStateProvider>
  </StrictMode>,
);
