import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./styles/base.css";
import { AppStateProvider } from "./state/index.ts";
import { AppView } from "./views/index.ts";

const root = document.getElementById("root");
if (!root) throw new Error("#root element not found");

createRoot(root).render(
  <StrictMode>
    <AppStateProvider>
      <AppView />
    </AppStateProvider>
  </StrictMode>,
);
