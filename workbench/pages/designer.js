// The closed-box and reflex pages: the inputs (also from the page's
// address, so that a design can be bookmarked), the results panel of the
// design command with the analyses, and its graph of the kind chosen, all
// brought up to date at every change.
"use strict";

const Designer = (() => {
  const { el, api, request, say, inPageWords, resultRows, placeGraph, keptKey, graphKinds, showDefaults } = Workbench;

  // The analyses' inputs, which both designers take.
  const analysisInputs = ["xlin", "pe", "le", "wall", "ratio", "driver-volume"];

  // The inputs that make the design, as the command's options name them;
  // empty fields are left out (the command's defaults apply).
  function inputsOf(form, kind) {
    // A decimal comma, as a hobbyist types it, is the decimal point.
    const decimal = (text) => text.replace(/^([-+]?[0-9]*),([0-9]+)$/, "$1.$2");
    const get = (name) => (form.elements[name] ? decimal(form.elements[name].value.trim()) : "");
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
    ["from", "to", ...analysisInputs].forEach(put);
    return out;
  }

  function queryOf(inputs) { return new URLSearchParams(inputs).toString(); }

  // A field's name as the page shows it: its own label's words ("QL",
  // "alignment"), or its aria-label; none for a name that is no field.
  function labelOf(form, name) {
    const field = form.elements[name];
    if (!field || !field.closest) return null;
    if (field.hasAttribute("aria-label")) return field.getAttribute("aria-label");
    const first = field.closest("label") && field.closest("label").firstChild;
    return first && first.nodeType === Node.TEXT_NODE ? first.textContent.trim() : null;
  }

  // The field a refusal stands at: the one it names, but the driver's,
  // whose refusal (no such driver) is the page's own.
  function fieldOf(form, input) {
    const field = input && input !== "code" ? form.elements[input] : null;
    return field && field.closest && field.closest("label") ? field : null;
  }

  function clearRefusal(field) {
    field.classList.remove("invalid");
    field.removeAttribute("aria-invalid");
    const note = field.closest("label").querySelector(".field-error");
    if (note) note.remove();
  }

  function clearRefusals(form) {
    for (const field of form.querySelectorAll(".invalid")) clearRefusal(field);
  }

  // A refusal of the server in the page's words: at the field it names,
  // marked; one that names no field (a missing driver, a storage
  // failure) in the page's general message place, `message`.
  function showRefusal(form, message, answer) {
    clearRefusals(form);
    const data = answer.data && typeof answer.data === "object" ? answer.data : {};
    const text = "error" in data ? inPageWords(data.error, (name) => labelOf(form, name))
      : "the server answered " + answer.status;
    const field = fieldOf(form, data.input);
    if (!field) return say(message, text);
    say(message, "");
    field.classList.add("invalid");
    field.setAttribute("aria-invalid", "true");
    field.closest("label").append(el("span", { class: "field-error", role: "alert" }, text));
  }

  // The graph kinds this designer draws, as choices.
  async function graphChoices(select, kind) {
    select.replaceChildren(...(await graphKinds()).filter(([, , closed]) => kind === "reflex" || closed)
      .map(([name, label]) => el("option", { value: name }, label)));
  }

  async function start() {
    const root = document.getElementById("designer");
    const kind = root.dataset.kind;
    const form = document.getElementById("inputs");
    const message = document.getElementById("message");
    const results = document.querySelector("#results tbody");
    const graph = document.getElementById("graph");
    const graphKind = document.getElementById("graph-kind");
    const graphMessage = document.getElementById("graph-message");
    const link = document.getElementById("link");
    await Promise.all([graphChoices(graphKind, kind), showDefaults(form, kind)]);

    const drivers = await api("GET", "/api/drivers");
    const select = form.elements.code;
    if (drivers.ok) select.replaceChildren(el("option", { value: "" }, "(choose a driver)"),
      ...drivers.data.map((d) => el("option", { value: String(d.code) }, d.code + "  " + d.model.trimEnd())));

    // The address's inputs go into the fields.
    const query = new URLSearchParams(location.search);
    for (const [name, value] of query) {
      if (form.elements[name] && form.elements[name].type !== "radio") form.elements[name].value = value;
    }
    if (query.has("graph")) graphKind.value = query.get("graph");
    if (!graphKind.value) graphKind.value = "level";
    if (kind === "closed" && query.has("fc")) form.elements.sizing.value = "fc";
    if (kind === "reflex" && !query.has("align") && query.has("vb") && query.has("fb")) form.elements.align.value = "";
    if (kind === "reflex" && !query.has("align") && !(query.has("vb") && query.has("fb"))) form.elements.align.value = "B4";

    // Each change asks anew; the answers to an earlier change are dropped
    // (and their requests cancelled), so the page never shows a design
    // older than its inputs.
    let asked = 0;
    let pending = null;
    async function refresh() {
      const inputs = inputsOf(form, kind);
      const q = queryOf(inputs);
      const plotQuery = queryOf({ ...inputs, graph: graphKind.value });
      history.replaceState(null, "", location.pathname + "?" + plotQuery);
      link.href = location.pathname + "?" + plotQuery;
      if (!inputs.code || !inputs.pmax || !inputs.flm) {
        say(message, "choose a driver and give PMAX and FLM", true);
        return;
      }
      const mine = ++asked;
      if (pending) pending.abort();
      pending = new AbortController();
      const signal = pending.signal;
      let design, plot;
      try {
        [design, plot] = await Promise.all([
          api("POST", "/api/" + kind, inputs, {}, signal),
          request("GET", "/plot/" + kind + ".svg?" + plotQuery, { signal }),
        ]);
      } catch (e) {
        if (e.name === "AbortError") return;
        throw e;
      }
      const svgText = plot.ok ? await plot.text() : null;
      const plotError = plot.ok ? "" : await plot.json().then((j) => inPageWords(j.error, (name) => labelOf(form, name)),
        () => "the graph cannot be drawn");
      if (mine !== asked) return;
      if (!design.ok) {
        showRefusal(form, message, design);
        results.replaceChildren();
        graph.replaceChildren();
        say(graphMessage, "");
        return;
      }
      clearRefusals(form);
      say(message, "");
      const result = Array.isArray(design.data) ? design.data[0] : design.data;
      const rows = resultRows(result);
      results.replaceChildren(...rows);
      results.style.gridTemplateRows = "repeat(" + Math.ceil(rows.length / 2) + ", auto)";
      offerQuietPort(result);
      if (svgText !== null && placeGraph(graph, svgText)) {
        graph.dataset.query = plotQuery;
        say(graphMessage, "");
      } else {
        graph.replaceChildren();
        say(graphMessage, plotError);
      }
    }

    // The reflex box's quiet port, offered when it differs from the port
    // the design has: a click types its diameter into DT.
    const quietPort = document.getElementById("quiet-port");
    function offerQuietPort(result) {
      if (!quietPort) return;
      const dt = result.DT_QUIET;
      quietPort.hidden = typeof dt !== "number" || dt === result.DT;
      if (quietPort.hidden) return;
      quietPort.dataset.dt = String(dt);
      quietPort.textContent = "quiet port: DT " + dt + " mm, LT " + result.LT_QUIET + " mm"
        + (result.DT_QUIET_FITS ? "" : " (does not fit)");
    }
    if (quietPort) quietPort.addEventListener("click", () => {
      form.elements.dt.value = quietPort.dataset.dt;
      clearTimeout(timer);
      timer = setTimeout(refresh, 0);
    });

    let timer = null;
    // A field changed is no longer what was refused: its mark goes at once.
    const changed = (e) => { if (e.target.classList && e.target.classList.contains("invalid")) clearRefusal(e.target); };
    form.addEventListener("input", (e) => { changed(e); clearTimeout(timer); timer = setTimeout(refresh, 30); });
    form.addEventListener("change", (e) => { changed(e); clearTimeout(timer); timer = setTimeout(refresh, 0); });
    form.addEventListener("submit", (e) => e.preventDefault());
    graphKind.addEventListener("change", () => { clearTimeout(timer); timer = setTimeout(refresh, 0); });

    // The design's inputs as the command's --save writes them, kept in
    // this browser for the compare page.
    document.getElementById("keep").addEventListener("click", async () => {
      const inputs = inputsOf(form, kind);
      const saved = await api("POST", "/api/" + kind + "/saved", inputs);
      if (!saved.ok) return showRefusal(form, message, saved);
      const list = JSON.parse(localStorage.getItem(keptKey) || "[]").filter((d) => d && d.design);
      list.push({ kind, query: queryOf(inputs), design: saved.data });
      localStorage.setItem(keptKey, JSON.stringify(list));
      say(message, "kept as design " + list.length + ": see Compare", true);
    });
    await refresh();
  }

  return { start };
})();

document.addEventListener("DOMContentLoaded", Designer.start);
