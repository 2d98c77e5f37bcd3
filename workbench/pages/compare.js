// The compare page: the designs kept on the designer pages, listed with a
// way to remove each, and drawn in one graph of the kind chosen, each made
// again from its inputs by the command's plot of saved designs.
"use strict";

document.addEventListener("DOMContentLoaded", async () => {
  const { el, api, request, say, errorOf, placeGraph, keptKey, graphKinds } = Workbench;
  const tbody = document.querySelector("#designs tbody");
  const message = document.getElementById("message");
  const graph = document.getElementById("graph");
  const graphMessage = document.getElementById("graph-message");
  const graphKind = document.getElementById("graph-kind");
  const kinds = await graphKinds();
  graphKind.replaceChildren(...kinds.map(([name, label]) => el("option", { value: name }, label)));
  graphKind.value = new URLSearchParams(location.search).get("graph") || "level";
  if (!graphKind.value) graphKind.value = "level";

  // Only entries this page's designers kept: a kept entry is data.
  const boxes = ["closed", "reflex", "bandpass", "radiator"];
  const kept = () => JSON.parse(localStorage.getItem(keptKey) || "[]")
    .filter((d) => d && boxes.includes(d.kind) && d.design && typeof d.design === "object");
  const store = (list) => localStorage.setItem(keptKey, JSON.stringify(list));

  // What a kept design was made of, in the command's words.
  function inputsText(design) {
    const options = Object.entries(design.options || {}).filter(([name]) => name !== "wall" && name !== "ratio");
    const rated = Object.entries(design.rated || {});
    return [...options, ...rated].map(([name, value]) => name + " " + value).join(", ");
  }

  // A kept design as the list and the graph's notes name it.
  const designName = (d) => d.kind + ": " + d.design.code + " " + (d.design.model || "").trimEnd();

  function list(designs) {
    tbody.replaceChildren(...designs.map((d, i) => el("tr", { "data-place": String(i + 1) },
      el("td", { class: "number" }, String(i + 1)),
      el("td", {}, el("a", { href: "/" + d.kind + "?" + d.query }, designName(d)), el("span", { class: "not-drawn" })),
      el("td", { class: "muted" }, inputsText(d.design)),
      el("td", {}, el("button", { class: "remove", "aria-label": "remove design " + (i + 1), onclick: () => remove(i) }, "Remove")))));
  }

  function remove(index) {
    const designs = kept();
    designs.splice(index, 1);
    store(designs);
    draw();
  }

  let asked = 0;
  async function draw() {
    const designs = kept();
    list(designs);
    history.replaceState(null, "", location.pathname + "?graph=" + encodeURIComponent(graphKind.value));
    if (!designs.length) {
      graph.replaceChildren();
      say(graphMessage, "");
      return say(message, "no designs kept yet: use \"Keep for comparing\" on a designer page", true);
    }
    say(message, "");
    const mine = ++asked;
    const res = await request("POST", "/plot/compare.svg?graph=" + encodeURIComponent(graphKind.value), {
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(designs.map((d) => d.design)),
    });
    const answer = res.ok ? await res.text() : await res.json().catch(() => ({}));
    if (mine !== asked) return;
    if (!res.ok) {
      graph.replaceChildren();
      return say(graphMessage, errorOf({ status: res.status, data: answer }));
    }
    placeGraph(graph, answer);
    // A design made again for a driver changed since it was kept, and the
    // designs without the graph's quantity, drawn without them.
    const notice = res.headers.get("X-Tarvek-Notice");
    const left = notDrawn(designs, res.headers.get("X-Tarvek-Not-Drawn"));
    say(graphMessage, [notice ? decodeURIComponent(notice).trimEnd() : "", left].filter((t) => t).join("\n"), false);
  }

  // The designs the graph leaves out ("2,3" of the answer), marked in the
  // list and named in one line: "no port air speed: 2 closed: 3 ...".
  function notDrawn(designs, places) {
    const numbers = (places || "").split(",").map(Number).filter((n) => n >= 1 && n <= designs.length);
    if (!numbers.length) return "";
    const kind = kinds.find(([name]) => name === graphKind.value);
    const quantity = kind ? kind[1] : graphKind.value;
    for (const n of numbers) tbody.querySelector("tr[data-place='" + n + "'] .not-drawn").textContent = " (not drawn: no " + quantity + ")";
    return "no " + quantity + ", not drawn: " + numbers.map((n) => n + " " + designName(designs[n - 1])).join("; ");
  }

  // Designs kept by an earlier workbench hold only their page's inputs:
  // the command's saved design is made from them once.
  async function completeOlder() {
    const all = JSON.parse(localStorage.getItem(keptKey) || "[]");
    let changed = false;
    for (const d of all) {
      if (!d || d.design || !boxes.includes(d.kind) || typeof d.query !== "string") continue;
      const saved = await api("POST", "/api/" + d.kind + "/saved", Object.fromEntries(new URLSearchParams(d.query)));
      if (saved.ok) {
        d.design = saved.data;
        changed = true;
      }
    }
    if (changed) store(all.filter((d) => d && d.design));
  }

  graphKind.addEventListener("change", draw);
  document.getElementById("clear").addEventListener("click", () => {
    localStorage.removeItem(keptKey);
    draw();
    say(message, "forgotten", true);
  });
  completeOlder().then(draw, draw);
});
