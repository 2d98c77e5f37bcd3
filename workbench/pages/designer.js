// The closed-box and reflex pages: the inputs (also from the page's
// address, so that a design can be bookmarked), the results panel of the
// design command and its graph, both brought up to date at every change.
"use strict";

const Designer = (() => {
  const { el, api, say, errorOf, resultRows, placeGraph, keptKey } = Workbench;

  // The inputs that make the design, as the command's options name them;
  // empty fields are left out (the command's defaults apply).
  function inputsOf(form, kind) {
    const get = (name) => (form.elements[name] ? form.elements[name].value.trim() : "");
    const out = {};
    const put = (name) => { if (get(name) !== "") out[name] = get(name); };
    ["code", "pmax", "flm", "ra"].forEach(put);
    if (kind === "closed") {
      put(form.elements.sizing.value);
    } else if (get("align") !== "") {
      ["align", "ql", "dt"].forEach(put);
    } else {
      ["vb", "fb", "ql", "dt"].forEach(put);
    }
    ["from", "to"].forEach(put);
    return out;
  }

  function queryOf(inputs) { return new URLSearchParams(inputs).toString(); }

  async function start() {
    const root = document.getElementById("designer");
    const kind = root.dataset.kind;
    const form = document.getElementById("inputs");
    const message = document.getElementById("message");
    const results = document.querySelector("#results tbody");
    const graph = document.getElementById("graph");
    const link = document.getElementById("link");

    const drivers = await api("GET", "/api/drivers");
    const select = form.elements.code;
    if (drivers.ok) select.replaceChildren(el("option", { value: "" }, "(choose a driver)"),
      ...drivers.data.map((d) => el("option", { value: String(d.code) }, d.code + "  " + d.model.trimEnd())));

    // The address's inputs go into the fields.
    const query = new URLSearchParams(location.search);
    for (const [name, value] of query) {
      if (form.elements[name] && form.elements[name].type !== "radio") form.elements[name].value = value;
    }
    if (kind === "closed" && query.has("fc")) form.elements.sizing.value = "fc";
    if (kind === "reflex" && !query.has("align") && query.has("vb") && query.has("fb")) form.elements.align.value = "";
    if (kind === "reflex" && !query.has("align") && !(query.has("vb") && query.has("fb"))) form.elements.align.value = "B4";

    let asked = 0;  // answers to earlier changes that come late are dropped
    async function refresh() {
      const inputs = inputsOf(form, kind);
      const q = queryOf(inputs);
      history.replaceState(null, "", location.pathname + (q ? "?" + q : ""));
      link.href = location.pathname + (q ? "?" + q : "");
      if (!inputs.code || !inputs.pmax || !inputs.flm) {
        say(message, "choose a driver and give PMAX and FLM", true);
        return;
      }
      const mine = ++asked;
      const [design, plot] = await Promise.all([
        api("POST", "/api/" + kind, inputs),
        fetch("/plot/" + kind + ".svg?" + q, { credentials: "same-origin", cache: "no-store" }),
      ]);
      if (mine !== asked) return;
      if (!design.ok) {
        say(message, errorOf(design));
        results.replaceChildren();
        graph.replaceChildren();
        return;
      }
      say(message, "");
      const result = Array.isArray(design.data) ? design.data[0] : design.data;
      results.replaceChildren(...resultRows(result));
      if (plot.ok && placeGraph(graph, await plot.text())) graph.dataset.query = q;
      else graph.replaceChildren();
    }

    let timer = null;
    form.addEventListener("input", () => { clearTimeout(timer); timer = setTimeout(refresh, 60); });
    form.addEventListener("change", () => { clearTimeout(timer); timer = setTimeout(refresh, 0); });
    form.addEventListener("submit", (e) => e.preventDefault());

    document.getElementById("keep").addEventListener("click", () => {
      const inputs = inputsOf(form, kind);
      const list = JSON.parse(localStorage.getItem(keptKey) || "[]");
      const name = select.selectedOptions[0] ? select.selectedOptions[0].textContent : "";
      list.push({ kind, query: queryOf(inputs), name });
      localStorage.setItem(keptKey, JSON.stringify(list.slice(-12)));
      say(message, "kept: see Compare", true);
    });
    await refresh();
  }

  return { start };
})();

document.addEventListener("DOMContentLoaded", Designer.start);
