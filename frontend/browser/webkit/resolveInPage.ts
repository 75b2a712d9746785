// The page's half of a WebDriver locator: finds the elements that a chain of
// steps selects and acts on them. It is sent to the page as text (so it is
// written as plain JavaScript, without helpers a compiler would add).
//
// Steps, applied in order: { css } selects descendants of the current
// elements (the document at first); { role, name, exact } selects descendants
// by ARIA role and accessible name as Playwright's getByRole does (a name is a
// case-insensitive part of the accessible name unless exact); { hasText }
// keeps elements whose text contains the text, case and runs of blanks
// ignored; { nth } keeps one element (negative counts from the end).

export type Step =
  { css: string } | { role: string; name?: string; exact?: boolean } | { hasText: string } | { nth: number };

export const RESOLVE_SCRIPT = String.raw`function (steps, action, arg) {
  var norm = function (t) { return String(t == null ? "" : t).replace(/\s+/g, " ").trim(); };
  var implicitRole = function (el) {
    var tag = el.tagName.toLowerCase();
    var type = (el.getAttribute("type") || "text").toLowerCase();
    if (tag === "button") return "button";
    if (tag === "input") {
      if (type === "button" || type === "submit" || type === "reset") return "button";
      if (type === "checkbox") return "checkbox";
      if (type === "radio") return "radio";
      return "textbox";
    }
    if (tag === "textarea") return "textbox";
    if (tag === "select") return "combobox";
    if (tag === "option") return "option";
    if (tag === "a" && el.hasAttribute("href")) return "link";
    if (tag === "fieldset") return "group";
    if (/^h[1-6]$/.test(tag)) return "heading";
    return "";
  };
  var roleOf = function (el) { return (el.getAttribute("role") || "").split(" ")[0] || implicitRole(el); };
  var nameOf = function (el) {
    var by = el.getAttribute("aria-labelledby");
    if (by) return norm(by.split(" ").map(function (id) {
      var l = document.getElementById(id); return l ? l.textContent : "";
    }).join(" "));
    var label = el.getAttribute("aria-label");
    if (label) return norm(label);
    if (el.id && el.labels && el.labels.length) return norm(el.labels[0].textContent);
    var text = norm(el.textContent);
    if (text) return text;
    return norm(el.getAttribute("title"));
  };
  var hidden = function (el) {
    if (el.closest("[aria-hidden=true]")) return true;
    if (el.tagName === "OPTION") return false;
    return el.getClientRects().length === 0 || getComputedStyle(el).visibility === "hidden";
  };
  var below = function (roots, pick) {
    var found = [];
    roots.forEach(function (root) {
      pick(root).forEach(function (el) { if (found.indexOf(el) < 0) found.push(el); });
    });
    return found;
  };
  var els = [document];
  steps.forEach(function (step) {
    if ("css" in step) {
      els = below(els, function (root) { return Array.from(root.querySelectorAll(step.css)); });
    } else if ("role" in step) {
      els = below(els, function (root) {
        return Array.from(root.querySelectorAll("*")).filter(function (el) {
          if (roleOf(el) !== step.role || hidden(el)) return false;
          if (step.name == null) return true;
          var name = nameOf(el);
          return step.exact ? name === norm(step.name) : name.toLowerCase().indexOf(norm(step.name).toLowerCase()) >= 0;
        });
      });
    } else if ("hasText" in step) {
      var wanted = norm(step.hasText).toLowerCase();
      els = els.filter(function (el) { return norm(el.textContent).toLowerCase().indexOf(wanted) >= 0; });
    } else {
      var el = els[step.nth < 0 ? els.length + step.nth : step.nth];
      els = el ? [el] : [];
    }
  });
  els = els.filter(function (el) { return el !== document; });
  var one = els[0];
  switch (action) {
    case "target": {
      if (els.length !== 1) return { count: els.length };
      var r = one.getBoundingClientRect();
      var style = getComputedStyle(one);
      var visible = r.width > 0 && r.height > 0 && style.visibility !== "hidden";
      var hit = visible ? document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) : null;
      var covered = hit && hit !== one && !one.contains(hit)
        ? hit.tagName.toLowerCase() + (hit.className && typeof hit.className === "string" ? "." + hit.className.split(" ").join(".") : "")
        : undefined;
      return { count: 1, visible: visible, covered: covered, box: { x: r.left, y: r.top, width: r.width, height: r.height } };
    }
    case "scrollIntoView": {
      if (els.length === 1) {
        var b = one.getBoundingClientRect();
        if (b.top < 0 || b.left < 0 || b.bottom > innerHeight || b.right > innerWidth)
          one.scrollIntoView({ block: "center", inline: "center" });
      }
      return null;
    }
    case "textContent": return one.textContent;
    case "getAttribute": return one.getAttribute(arg);
    case "inputValue": return one.value;
    case "isDisabled": return one.disabled === true || one.getAttribute("aria-disabled") === "true";
    case "focus": one.focus(); return null;
    case "fill": {
      one.focus();
      if (typeof one.select === "function") one.select();
      if (arg) document.execCommand("insertText", false, arg); else document.execCommand("delete");
      if (one.value !== arg) {
        var proto = one.tagName === "TEXTAREA" ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
        Object.getOwnPropertyDescriptor(proto, "value").set.call(one, arg);
        one.dispatchEvent(new Event("input", { bubbles: true }));
      }
      return null;
    }
    case "allTextContents": return els.map(function (el) { return el.textContent || ""; });
    case "evaluateAll": return (0, eval)("(" + arg.fn + ")")(els, arg.arg);
    default: throw new Error("unknown locator action " + action);
  }
}`;
