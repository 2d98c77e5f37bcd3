// The compare page: the designs kept on the designer pages, each computed
// again and shown with its results and graph side by side.
"use strict";

document.addEventListener("DOMContentLoaded", async () => {
  const { el, api, say, errorOf, resultRows, placeGraph, keptKey } = Workbench;
  const box = document.getElementById("designs");
  const message = document.getElementById("message");
  const list = JSON.parse(localStorage.getItem(keptKey) || "[]");
  document.getElementById("clear").addEventListener("click", () => {
    localStorage.removeItem(keptKey);
    box.replaceChildren();
    say(message, "forgotten", true);
  });
  if (!list.length) return say(message, "no designs kept yet: use \"Keep for comparing\" on a designer page", true);

  // Only the two designers' own pages and inputs: a kept entry is data.
  const designs = list.filter((d) => d.kind === "closed" || d.kind === "reflex");
  for (const d of designs) {
    const inputs = Object.fromEntries(new URLSearchParams(d.query));
    const card = el("section", {}, el("h2", {}, el("a", { href: "/" + d.kind + "?" + d.query }, d.kind + ": " + d.name)));
    box.append(card);
    const [design, plot] = await Promise.all([
      api("POST", "/api/" + d.kind, inputs),
      fetch("/plot/" + d.kind + ".svg?" + d.query, { credentials: "same-origin", cache: "no-store" }),
    ]);
    if (!design.ok) {
      card.append(el("p", { class: "message bad" }, errorOf(design)));
      continue;
    }
    const result = Array.isArray(design.data) ? design.data[0] : design.data;
    const graph = el("div", { class: "graph" });
    if (plot.ok) placeGraph(graph, await plot.text());
    card.append(graph, el("table", {}, el("tbody", {}, ...resultRows(result))));
  }
});
