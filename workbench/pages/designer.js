// The designer pages (closed, reflex, band-pass and passive-radiator
// boxes): the inputs, built from the server's table of the box's options
// and kept in the page's address (so that a design can be bookmarked),
// the results panel of the design command with the analyses, and its
// graph of the kind chosen, all brought up to date at every change.
"use strict";

const Designer = (() => {
  const { el, api, request, say, inPageWords, resultRows, placeGraph, keptKey, graphKinds, designOptions } = Workbench;

  // The sections of a page, by the option table's groups, in order.
  const sections = [
    ["box", "the box"],
    ["build", "drivers and ports"],
    ["chain", "signal chain"],
    ["analyses", "the analyses"],
    ["graph", "the graph"],
  ];

  // An input's name as the page shows it, where it is not the command's
  // option in capitals (PMAX, QL, DT).
  const words = {
    align: "alignment", order: "order", gain: "gain", count: "count", wall: "wall", ratio: "ratio",
    "driver-volume": "driver volume", "added-mass": "added mass", "dt-rear": "DT rear", "xmax-pr": "XMAX PR",
    drivers: "drivers", wiring: "wiring", isobaric: "isobaric", ports: "ports", slot: "slot", end: "ends",
    volts: "volts", highpass: "high-pass", linkwitz: "Linkwitz", peq: "PEQ", room: "room", from: "from", to: "to",
  };
  const labelText = (name) => words[name] || name.toUpperCase();

  // What each box's page adds to its table: the words of a choice, the
  // inputs that exclude each other (one typed empties the others), the
  // inputs a standard alignment sets itself (not sent with one), and the
  // choice a design opens with when its address names none.
  const boxPages = {
    closed: { oneOf: [["fc", "vb"]] },
    reflex: {
      choices: { align: [["QB3", "QB3"], ["B4", "B4"], ["C4", "C4"], ["", "set by hand"]] },
      byHand: ["vb", "fb"], opening: { align: "B4" },
    },
    bandpass: { oneOf: [["dt", "slot"], ["gain", "vr"], ["gain", "vf"], ["gain", "fb"]] },
    radiator: {
      choices: { align: [["", "set by hand"], ["QB3", "QB3"], ["B4", "B4"], ["C4", "C4"]] },
      byHand: ["vb", "fb", "added-mass"], oneOf: [["cmp", "fp"]],
    },
  };

  // A help's words as a field's hint: without the range every number
  // takes, and with the command's options named as the page names them.
  const hintOf = (row) => inPageWords(row.help.replace(/, or a range FROM:TO:STEP$/, ""), labelText);

  // The choices of a choice row: the page's own words, else its form's
  // ("parallel|series"), with an empty choice first where the command
  // has a default of its own.
  function choicesOf(kind, row) {
    const own = (boxPages[kind].choices || {})[row.name];
    if (own) return own;
    const list = row.form.split("|").map((c) => [c, c]);
    return row.default ? list : [["", "\u2014"], ...list];
  }

  // One input's field: a text, a choice, a flag, or a list of texts for an
  // input given more than once.
  function fieldOf(kind, row) {
    const title = row.help + (row.range ? " (" + row.range + ")" : "");
    const hint = el("span", { class: "hint" }, hintOf(row));
    if (row.repeats) return repeatedField(row, title, hint);
    const isFlag = row.type === "flag" || (row.type === "choice" && row.form === "");
    if (isFlag)
      return el("label", { class: "flag" }, labelText(row.name) + " ",
        el("input", { type: "checkbox", name: row.name, value: "true", title }), hint);
    let input;
    if (row.type === "choice" && (row.form.includes("|") || (boxPages[kind].choices || {})[row.name])) {
      input = el("select", { name: row.name, title },
        ...choicesOf(kind, row).map(([value, text]) => el("option", { value }, text)));
    } else {
      const decimal = row.type === "number" || row.type === "number-or-range";
      input = el("input", { type: "text", name: row.name, inputmode: decimal ? "decimal" : null, title,
        placeholder: row.default || null });
    }
    return el("label", {}, labelText(row.name) + " ", input, hint);
  }

  // An input the command takes again and again (the equalisers): a text
  // each, with a way to add one and to remove each.
  function repeatedField(row, title, hint) {
    const list = el("div", { class: "repeated", "data-name": row.name });
    const add = (value = "") => {
      const input = el("input", { type: "text", name: row.name, title, value, "aria-label": labelText(row.name) });
      const remove = el("button", { type: "button", class: "remove", "aria-label": "remove this " + labelText(row.name) });
      remove.textContent = "\u00d7";
      const line = el("label", {}, labelText(row.name) + " ", el("span", { class: "with-button" }, input, remove));
      remove.addEventListener("click", () => {
        line.remove();
        list.dispatchEvent(new Event("change", { bubbles: true }));
      });
      list.append(line);
      return input;
    };
    const more = el("button", { type: "button", class: "add" }, "add " + labelText(row.name));
    more.addEventListener("click", () => add().focus());
    list.add = add;
    return el("div", { class: "repeats" }, list, el("div", { class: "add-line" }, more, hint));
  }

  // The page's fields, a section a group, from the box's rows and the
  // graph's range.  The box's own section is always open; each other one
  // opens at a click, and is open when the address gives one of its inputs.
  function buildFields(target, kind, table, query) {
    const rows = [...table[kind], ...table.graph.filter((r) => r.name !== "graph")];
    for (const [group, legend] of sections) {
      const mine = rows.filter((r) => r.group === group);
      if (!mine.length) continue;
      const fields = mine.map((r) => fieldOf(kind, r));
      if (group === "box") {
        target.append(el("fieldset", { "data-group": group }, el("legend", {}, legend), ...fields));
        continue;
      }
      const open = mine.some((r) => query.has(r.name));
      target.append(el("details", { class: "section", "data-group": group, open },
        el("summary", {}, legend), ...fields));
    }
  }

  // The inputs that make the design, as the command's options name them,
  // in the page's order, an input given more than once once for each;
  // empty fields are left out (the command's defaults apply).
  function inputsOf(form, kind) {
    // A decimal comma, as a hobbyist types it, is the decimal point.
    const decimal = (text) => text.replace(/^([-+]?[0-9]*),([0-9]+)$/, "$1.$2");
    const page = boxPages[kind];
    const standard = form.elements.align && form.elements.align.value !== "";
    const out = [];
    for (const field of form.elements) {
      if (!field.name || field.disabled) continue;
      if (field.type === "checkbox") {
        if (field.checked) out.push([field.name, "true"]);
        continue;
      }
      if (standard && (page.byHand || []).includes(field.name)) continue;
      const value = decimal(field.value.trim());
      if (value !== "") out.push([field.name, value]);
    }
    return out;
  }

  // The inputs as a JSON body: an input given more than once as an array.
  function bodyOf(inputs) {
    const body = {};
    for (const [name, value] of inputs) {
      if (!(name in body)) body[name] = value;
      else body[name] = [].concat(body[name], value);
    }
    return body;
  }

  const queryOf = (inputs) => new URLSearchParams(inputs).toString();

  // The fields of `form` given the values of an address.
  function fillFrom(form, query) {
    const repeated = {};
    for (const list of form.querySelectorAll(".repeated")) repeated[list.dataset.name] = list;
    for (const [name, value] of query) {
      if (repeated[name]) {
        repeated[name].add(value);
        continue;
      }
      const field = form.elements[name];
      if (!field || field instanceof RadioNodeList) continue;
      if (field.type === "checkbox") field.checked = value !== "false";
      else field.value = value;
    }
  }

  // A field's name as the page shows it: its own label's words ("QL",
  // "alignment"), or its aria-label; none for a name that is no field.
  function labelOf(form, name) {
    const field = fieldNamed(form, name);
    if (!field) return null;
    if (field.hasAttribute("aria-label")) return field.getAttribute("aria-label");
    const first = field.closest("label") && field.closest("label").firstChild;
    return first && first.nodeType === Node.TEXT_NODE ? first.textContent.trim() : null;
  }

  // The field of an input (the first of one given more than once).
  function fieldNamed(form, name) {
    const field = name ? form.elements[name] : null;
    const one = field instanceof RadioNodeList ? field[0] : field;
    return one && one.closest && one.closest("label") ? one : null;
  }

  // The field a refusal stands at: the one it names, but the driver's,
  // whose refusal (no such driver) is the page's own.
  const refusedField = (form, input) => (input && input !== "code" ? fieldNamed(form, input) : null);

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
    const field = refusedField(form, data.input);
    if (!field) return say(message, text);
    say(message, "");
    field.classList.add("invalid");
    field.setAttribute("aria-invalid", "true");
    field.closest("label").append(el("span", { class: "field-error", role: "alert" }, text));
  }

  // The graph kinds this box has, as choices.
  async function graphChoices(select, kind) {
    select.replaceChildren(...(await graphKinds()).filter(([, , boxes]) => boxes.includes(kind))
      .map(([name, label]) => el("option", { value: name }, label)));
  }

  // Typing into one of inputs that exclude each other empties the others.
  function excludeEachOther(form, kind) {
    const pairs = boxPages[kind].oneOf || [];
    form.addEventListener("input", (e) => {
      for (const pair of pairs) {
        if (!pair.includes(e.target.name) || e.target.value.trim() === "") continue;
        for (const other of pair)
          if (other !== e.target.name && form.elements[other]) form.elements[other].value = "";
      }
    });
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
    const table = await designOptions();
    if (!table) return say(message, "the server's table of inputs cannot be read");
    const query = new URLSearchParams(location.search);
    buildFields(document.getElementById("fields"), kind, table, query);
    await graphChoices(graphKind, kind);

    const drivers = await api("GET", "/api/drivers");
    const select = form.elements.code;
    if (drivers.ok) select.replaceChildren(el("option", { value: "" }, "(choose a driver)"),
      ...drivers.data.map((d) => el("option", { value: String(d.code) }, d.code + "  " + d.model.trimEnd())));

    // The address's inputs go into the fields; a choice the address does
    // not make is the page's opening one, unless the address sets by hand
    // what that choice would set.
    const page = boxPages[kind];
    for (const [name, value] of Object.entries(page.opening || {}))
      if (form.elements[name]) form.elements[name].value = value;
    if (!query.has("align") && (page.byHand || []).some((name) => query.has(name)) && form.elements.align)
      form.elements.align.value = "";
    fillFrom(form, [...query].filter(([name]) => name !== "graph"));
    graphKind.value = query.get("graph") || "level";
    if (!graphKind.value) graphKind.value = "level";
    excludeEachOther(form, kind);

    // Each change asks anew; the answers to an earlier change are dropped
    // (and their requests cancelled), so the page never shows a design
    // older than its inputs.
    let asked = 0;
    let pending = null;
    async function refresh() {
      const inputs = inputsOf(form, kind);
      const given = (name) => inputs.some(([n]) => n === name);
      const plotQuery = queryOf([...inputs, ["graph", graphKind.value]]);
      history.replaceState(null, "", location.pathname + "?" + plotQuery);
      link.href = location.pathname + "?" + plotQuery;
      if (!given("code") || !(given("pmax") || given("volts")) || !given("flm")) {
        say(message, "choose a driver and give PMAX (or the amplifier's volts) and FLM", true);
        return;
      }
      const mine = ++asked;
      if (pending) pending.abort();
      pending = new AbortController();
      const signal = pending.signal;
      let design, plot;
      try {
        [design, plot] = await Promise.all([
          api("POST", "/api/" + kind, bodyOf(inputs), {}, signal),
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
      const rows = resultRows(result, kind);
      results.replaceChildren(...rows);
      results.style.gridTemplateRows = "repeat(" + Math.ceil(rows.length / 2) + ", auto)";
      offerQuietPort(result);
      chainNote.textContent = throughText(result);
      if (svgText !== null && placeGraph(graph, svgText)) {
        graph.dataset.query = plotQuery;
        say(graphMessage, "");
      } else {
        graph.replaceChildren();
        say(graphMessage, plotError);
      }
    }

    // The build and the chain the graph is drawn with, in words under it
    // (the graph's own subtitle may be too long to read whole).
    const chainNote = document.getElementById("graph-chain");
    function throughText(result) {
      const given = { ...(result.build || {}), ...(result.chain || {}) };
      const parts = Object.entries(given).map(([name, value]) =>
        labelText(name) + (value === true ? "" : " " + [].concat(value).join(", ")));
      return parts.length ? "drawn with " + parts.join("; ") : "";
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
      const saved = await api("POST", "/api/" + kind + "/saved", bodyOf(inputs));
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
