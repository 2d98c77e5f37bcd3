// What every page of the workbench shares: the calls to the server, the
// building of page content from text (never from markup), and the names
// and explanations of a driver's values.
"use strict";

const Workbench = (() => {
  // An element with its attributes and children; strings become text nodes,
  // so whatever a model name or a message holds is shown as it is.
  function el(tag, attrs = {}, ...children) {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(attrs)) {
      if (v === undefined || v === null || v === false) continue;
      if (k === "class") e.className = v;
      else if (k.startsWith("on")) e.addEventListener(k.slice(2), v);
      else e.setAttribute(k, v === true ? "" : v);
    }
    for (const c of children.flat()) if (c !== null && c !== undefined) e.append(c instanceof Node ? c : String(c));
    return e;
  }

  // A call to the server's API: the answer's status, headers and body (JSON
  // when it is JSON).  The browser sends the page's own Origin and the
  // access cookie.
  async function api(method, url, body, headers = {}) {
    const options = { method, headers: { ...headers }, credentials: "same-origin", cache: "no-store" };
    if (body !== undefined) {
      options.body = typeof body === "string" ? body : JSON.stringify(body);
      if (!options.headers["Content-Type"]) options.headers["Content-Type"] = "application/json";
    }
    const res = await fetch(url, options);
    const type = res.headers.get("Content-Type") || "";
    const data = type.startsWith("application/json") ? await res.json() : await res.text();
    return { ok: res.ok, status: res.status, headers: res.headers, data };
  }

  function say(target, text, good) {
    target.textContent = text || "";
    target.className = "message " + (good ? "good" : "bad");
  }

  function errorOf(answer) {
    if (answer.data && typeof answer.data === "object" && "error" in answer.data) return answer.data.error;
    return "the server answered " + answer.status;
  }

  // The sixteen stored values: name, Italian label of the screens, unit,
  // what it is.
  const values = [
    ["DE", "DIAMETRO EQUIV.", "mm", "equivalent (piston) diameter of the cone"],
    ["CMS", "CEDEVOL. SOSP.", "mm/N", "compliance of the suspension"],
    ["FS", "FREQ. DI RISONANZA", "Hz", "the driver's free-air resonance"],
    ["QTS", "FATTORE DI MERITO TOT.", "", "the driver's total Q"],
    ["RE", "RESIST. BOB. MOB.", "ohm", "DC resistance of the voice coil"],
    ["QMS", "FATTORE DI MERITO MECC.", "", "the driver's mechanical Q"],
    ["MS", "MASSA EQUIP. MOBILE", "g", "moving mass of the cone"],
    ["QES", "FATTORE DI MERITO ELET.", "", "the driver's electrical Q"],
    ["MA", "MASSA AGGIUNTA", "g", "mass added to the cone (bench test)"],
    ["BL", "FATTORE DI FORZA", "Wb/m", "force factor of the motor"],
    ["VAS", "VOLUME EQUIV.", "dmc", "air volume with the same compliance as the suspension"],
    ["SPL", "LIV. CON 2.83 V/1m", "dB SPL", "sensitivity: sound level at 2.83 V and 1 m"],
    ["PA", "PESO APPLICATO", "g", "weight laid on the cone (static compliance)"],
    ["XC", "SPOSTAMENTO CONO", "mm", "the cone's displacement under that weight"],
    ["PO", "PESO APPLICATO", "g", "weight on the cone (static force factor)"],
    ["V", "TENSIONE APPLICATA", "V", "DC coil voltage that balances that weight"],
  ];
  const derived = [
    ["SD", "m2", "piston area, derived from DE"],
    ["MSKG", "kg", "moving mass in kilograms, derived"],
    ["P283", "Pa", "sound pressure at 1 m for 2.83 V, derived"],
  ];

  function shown(v) { return v === null || v === undefined ? "-" : String(v); }

  // A design command's JSON as table rows; a nested object (the reflex
  // design's closed box of the same volume) as rows named after it.
  function resultRows(result, prefix = "") {
    const rows = [];
    for (const [k, v] of Object.entries(result)) {
      if (v !== null && typeof v === "object" && !Array.isArray(v)) rows.push(...resultRows(v, prefix + k + " "));
      else rows.push(el("tr", {}, el("th", {}, prefix + k), el("td", { class: typeof v === "number" ? "number" : "" }, shown(v))));
    }
    return rows;
  }

  // An SVG of the server put into the page as a document of its own kind
  // (never as markup text), so that its curves are part of the page.
  function placeGraph(target, svgText) {
    const svg = new DOMParser().parseFromString(svgText, "image/svg+xml").documentElement;
    if (svg.nodeName !== "svg") return false;
    target.replaceChildren(document.importNode(svg, true));
    return true;
  }

  // The designs kept for comparing, in this browser.
  const keptKey = "tarvek-kept-designs";

  // Marks the page's own entry of the navigation.
  function markNavigation() {
    const here = location.pathname.startsWith("/drivers") ? "/" : location.pathname;
    for (const a of document.querySelectorAll("header nav a"))
      if (a.getAttribute("href") === here) a.setAttribute("aria-current", "page");
  }
  document.addEventListener("DOMContentLoaded", markNavigation);

  return { el, api, say, errorOf, values, derived, shown, resultRows, placeGraph, keptKey };
})();
