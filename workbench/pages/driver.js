// A driver's page: the sixteen stored values to read and change, the
// derived ones, the rated data of the side file, a save that refuses to
// overwrite another program's change, and a deletion that asks first.
"use strict";

document.addEventListener("DOMContentLoaded", async () => {
  const { el, api, say, errorOf, values, derived, rated, shown, readingText, designOptions } = Workbench;
  await designOptions();  // the rules by which a value is read
  const code = Number(location.pathname.split("/").pop());
  const message = document.getElementById("message");
  const tbody = document.querySelector("#values tbody");
  const model = document.getElementById("model");
  const saveButton = document.getElementById("save");
  const deleteButton = document.getElementById("delete");
  document.getElementById("to-closed").href = "/closed?code=" + code;
  document.getElementById("to-reflex").href = "/reflex?code=" + code;
  let tag = null;

  // The server gives the piston area in m², a data sheet in cm².
  const cm2PerM2 = 1e4;
  const derivedShown = (driver, name) => {
    const v = (driver.derived || {})[name];
    return typeof v === "number" ? readingText(name, name === "SD" ? v * cm2PerM2 : v) : shown(v);
  };

  // The piston area beside the diameter, in cm² as a data sheet gives it.
  function pistonArea(driver) {
    return (driver.derived || {}).SD ? " (SD " + derivedShown(driver, "SD") + " cm\u00b2)" : "";
  }

  // A stored value in its field as a reader wants it (41, not 40.999992);
  // the field keeps the stored text, which a save sends while the field
  // still shows the reading, so that no digit is lost by a save.
  function valueField(cls, name, value) {
    const stored = value === null || value === undefined || value === "" ? "" : String(value);
    const reading = typeof value === "number" ? readingText(name, value) : stored;
    return el("input", { class: cls, name, value: reading, "data-stored": stored, "data-reading": reading, "aria-label": name });
  }

  // A field's text to save: the stored one while the reading is untouched.
  function fieldText(input) {
    const text = input.value.trim();
    return text === input.dataset.reading ? input.dataset.stored : text;
  }

  function show(driver) {
    document.getElementById("title").textContent = "Driver " + driver.code + ": " + driver.model.trimEnd();
    document.title = "Driver " + driver.code + " — TARVEK workbench";
    model.value = driver.model.trimEnd();
    const rows = values.map(([name, italian, unit, meaning]) => el("tr", {},
      el("th", {}, name), el("td", { class: "muted" }, italian),
      el("td", { class: "number" }, valueField("value", name, driver[name])),
      el("td", {}, name === "DE" ? unit + pistonArea(driver) : unit), el("td", {}, meaning)));
    const more = derived.map(([name, unit, meaning]) => el("tr", {},
      el("th", {}, name), el("td", { class: "muted" }, "derived"),
      el("td", { class: "number", id: "derived-" + name }, derivedShown(driver, name)), el("td", {}, unit), el("td", {}, meaning)));
    // Rated data: empty when not known (never 0), and none when the side
    // file's entry was written for another model.
    const ratedRows = rated.map(([name, unit, meaning]) => el("tr", { class: "rated" },
      el("th", {}, name), el("td", { class: "muted" }, "beside the archive"),
      el("td", { class: "number" }, valueField("rated-value", name, driver[name])),
      el("td", {}, unit), el("td", {}, meaning)));
    tbody.replaceChildren(...rows, ...more, ...ratedRows);
    const stale = document.getElementById("stale");
    const staleModel = (driver.derived || {}).RATED_STALE_MODEL;
    stale.hidden = !staleModel;
    stale.textContent = staleModel
      ? "XLIN, PE and LE beside the archive were written for \u201c" + staleModel +
        "\u201d, not for this model: they are ignored.  Values given here and saved replace them."
      : "";
  }

  // A free code: an empty form for a new driver, whose missing values the
  // server may complete as the data-sheet form does.
  function showNew() {
    const empty = { code, model: "" };
    for (const [name] of values) empty[name] = "";
    show(empty);
    document.getElementById("title").textContent = "New driver " + code;
    document.getElementById("derive-choice").hidden = false;
    deleteButton.disabled = true;
    tag = null;
  }

  async function load() {
    const answer = await api("GET", "/api/drivers/" + code);
    if (answer.status === 404 && /^[1-9][0-9]{0,2}$/.test(String(code))) {
      showNew();
      return say(message, "no driver with code " + code + " yet: give its values and save", true);
    }
    if (!answer.ok) {
      saveButton.disabled = deleteButton.disabled = true;
      return say(message, errorOf(answer));
    }
    tag = answer.headers.get("ETag");
    show(answer.data);
    // What of the side file beside the archive could not be used.
    const notice = answer.headers.get("X-Tarvek-Notice");
    if (notice) say(message, decodeURIComponent(notice), false);
    return answer;
  }

  // A number as its own text, anything else as a JSON text for the
  // server to refuse with the reason.
  function numberText(text) {
    return /^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(text) ? text.replace(/^\+/, "") : JSON.stringify(text);
  }

  // The values as typed: numbers go as their text, so the archive rounds
  // them once, exactly as an import of the same text would.
  function typed() {
    const parts = ['"code": ' + code, '"model": ' + JSON.stringify(model.value)];
    for (const input of tbody.querySelectorAll("input.value")) {
      const text = fieldText(input) === "" || fieldText(input) === "-" ? "0" : fieldText(input);
      parts.push(JSON.stringify(input.name) + ": " + numberText(text));
    }
    // A rated value left empty is not known.
    for (const input of tbody.querySelectorAll("input.rated-value")) {
      const text = fieldText(input);
      parts.push(JSON.stringify(input.name) + ": " + (text === "" || text === "-" ? "null" : numberText(text)));
    }
    return "{" + parts.join(", ") + "}";
  }

  saveButton.addEventListener("click", async () => {
    const insertion = tag === null;
    const derive = insertion && document.getElementById("derive").checked;
    const answer = await api("PUT", "/api/drivers/" + code + (derive ? "?derive=1" : ""), typed(),
      insertion ? { "If-None-Match": "*" } : { "If-Match": tag });
    if (!answer.ok) return say(message, errorOf(answer) + (answer.status === 409 ? "\nReload the page to see the record as it is now." : ""));
    tag = answer.headers.get("ETag");
    show(answer.data);
    document.getElementById("derive-choice").hidden = true;
    deleteButton.disabled = false;
    say(message, "saved", true);
  });

  deleteButton.addEventListener("click", async () => {
    if (!confirm("Delete driver " + code + " (" + model.value + ") from the archive?")) return;
    const answer = await api("DELETE", "/api/drivers/" + code, undefined, { "If-Match": tag });
    if (!answer.ok) return say(message, errorOf(answer));
    say(message, "deleted: the record is empty now", true);
    saveButton.disabled = deleteButton.disabled = true;
  });

  await load();
});
