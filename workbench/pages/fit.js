// The fit page: the measured curves read in the browser and sent as text,
// the fitted values and the graph of measured and fitted curves asked for
// anew on each change, then the driver saved as tarvek fit --write saves it.
"use strict";

document.addEventListener("DOMContentLoaded", () => {
  const { el, api, request, say, errorOf, placeGraph } = Workbench;
  const form = document.getElementById("inputs");
  const message = document.getElementById("message");
  const graph = document.getElementById("graph");
  const values = document.querySelector("#values tbody");
  const report = document.getElementById("report");
  const curves = { free: null, second: null };

  // The fitted values in the order the fit gives them, with their units.
  const units = [
    ["FS", "Hz"], ["QMS", ""], ["QES", ""], ["QTS", ""], ["RE", "ohm"], ["LE", "mH"], ["R2", "ohm"], ["L2", "mH"],
    ["MS", "g"], ["CMS", "mm/N"], ["VAS", "l"], ["BL", "T·m"], ["SPL", "dB"],
  ];

  function inputs() {
    const f = form.elements;
    const body = { free: curves.free, coil: f.coil.value, store: f.store.value, replace: f.replace.checked };
    for (const name of ["sd", "de", "band", "re", "model"]) if (f[name].value.trim()) body[name] = f[name].value.trim();
    if (curves.second !== null && f.second_value.value.trim()) {
      body.second = curves.second;
      body[f.second_kind.value] = f.second_value.value.trim();
    }
    if (f.code.value.trim()) body.code = Number(f.code.value.trim());
    return body;
  }

  // A standard error the fit cannot tell (a curve fitted exactly, with no
  // spread to estimate it from) is left empty.
  function showValues(fit) {
    const se = (name) => fit[name + "_SE"];
    const rows = units.filter(([name]) => name in fit).map(([name, unit]) =>
      el("tr", {}, el("td", {}, name), el("td", {}, String(fit[name])), el("td", {}, unit),
        el("td", {}, se(name) !== undefined && se(name) !== null ? "± " + se(name) : "")));
    rows.push(el("tr", {}, el("td", {}, "residual"), el("td", {}, String(fit.RESIDUAL_PCT)), el("td", {}, "%"), el("td", {})));
    values.replaceChildren(...rows);
  }

  // Each change asks anew; the answers to an earlier change are dropped
  // (and their requests cancelled), so the page never shows a fit older
  // than its inputs.
  let asked = 0;
  let pending = null;
  async function refresh() {
    if (curves.free === null) return say(message, "choose the free-air curve's file", true);
    const body = inputs();
    const mine = ++asked;
    if (pending) pending.abort();
    pending = new AbortController();
    const signal = pending.signal;
    let fit, plot;
    try {
      [fit, plot] = await Promise.all([
        api("POST", "/api/fit", body, {}, signal),
        request("POST", "/plot/fit.svg", { body: JSON.stringify(body), headers: { "Content-Type": "application/json" }, signal }),
      ]);
    } catch (e) {
      if (e.name === "AbortError") return;
      throw e;
    }
    const svgText = plot.ok ? await plot.text() : null;
    if (mine !== asked) return;
    if (!fit.ok) {
      say(message, errorOf(fit));
      values.replaceChildren();
      graph.replaceChildren();
      return;
    }
    say(message, "");
    showValues(fit.data);
    if (svgText === null || !placeGraph(graph, svgText)) graph.replaceChildren();
  }

  let timer = null;
  const later = (ms) => { clearTimeout(timer); timer = setTimeout(refresh, ms); };
  const storing = new Set(["code", "model", "store", "replace"]);
  form.addEventListener("input", (e) => { if (!storing.has(e.target.name)) later(300); });
  form.addEventListener("change", (e) => { if (!storing.has(e.target.name) && e.target.type !== "file") later(0); });
  form.addEventListener("submit", (e) => e.preventDefault());
  for (const which of ["free", "second"])
    document.getElementById(which + "-file").addEventListener("change", (e) => {
      const file = e.target.files[0];
      if (!file) return;
      const reader = new FileReader();
      reader.onload = () => { curves[which] = String(reader.result); later(0); };
      reader.onerror = () => say(message, "the file cannot be read");
      reader.readAsText(file);
    });

  document.getElementById("save").addEventListener("click", async () => {
    if (curves.free === null) return say(message, "choose the free-air curve's file");
    const answer = await api("POST", "/api/fit?write=1", inputs());
    report.hidden = false;
    if (typeof answer.data !== "object") return say(message, "the server answered " + answer.status);
    if ("error" in answer.data) {
      report.textContent = "";
      return say(message, errorOf(answer));
    }
    report.textContent = (answer.data.report || "") + (answer.data.faults || "");
    say(message, answer.data.done ? "saved" : "nothing saved", answer.data.done);
  });
  say(message, "choose the free-air curve's file", true);
});
