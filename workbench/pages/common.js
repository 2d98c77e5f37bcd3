// What every page of the workbench shares: the access token and the calls
// to the server, the building of page content from text (never from
// markup), and the names and explanations of a driver's values.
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

  // The access token of the running server, kept in localStorage rather
  // than sessionStorage.  Both are this origin's alone (its scheme, host
  // and port), so a page of another port never reads it.  sessionStorage
  // would hold it for one tab only, and the printed address's key opens
  // one page once: a second tab, a bookmark or an address typed by hand
  // could never be let in.  localStorage is shared by every tab of the
  // workbench; it outlives the browser in the user's own profile, where
  // the token is worth nothing once the server stops, since a server
  // started again draws a new one.
  const tokenKey = "tarvek-token";

  const refusals = {
    keyUsed: "The key of this address was used already: start tarvek serve again for a new address, " +
      "or go on in a page of the workbench already open.",
    noToken: "This page holds no access token of the server: open the address tarvek serve printed.",
    tokenRefused: "The server does not know this page's access token (it was started again): " +
      "open the new address tarvek serve printed.",
  };

  function whenLoaded(action) {
    if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", action);
    else action();
  }

  // Why the page cannot reach the archive, above its content.
  function notice(text) {
    whenLoaded(() => {
      let box = document.getElementById("session");
      if (!box) {
        box = el("div", { id: "session", class: "message bad", role: "alert" });
        (document.querySelector("main") || document.body).prepend(box);
      }
      box.textContent = text;
    });
  }

  // An address opened with "#key=KEY" (the one tarvek serve prints): the
  // key goes out of the address at once, so that neither the history nor
  // a copy of the address keeps it, and is traded for the token.  False
  // when the key is refused: the address then opens nothing.
  async function openSession() {
    const key = new URLSearchParams(location.hash.slice(1)).get("key");
    if (key === null) return true;
    history.replaceState(null, "", location.pathname + location.search);
    try {
      const res = await fetch("/api/session", {
        method: "POST", credentials: "omit", cache: "no-store",
        headers: { "Content-Type": "application/json" }, body: JSON.stringify({ key }),
      });
      if (res.ok) {
        localStorage.setItem(tokenKey, (await res.json()).token);
        return true;
      }
    } catch (e) {
      // No answer: refused as a used key is.
    }
    notice(refusals.keyUsed);
    return false;
  }
  const session = openSession();

  function refusal(text) {
    notice(text);
    return new Response(JSON.stringify({ error: text }), { status: 401, headers: { "Content-Type": "application/json" } });
  }

  // A request of the API or of a plot with the page's token in its
  // header; no cookie goes with it.  The token is read at every request,
  // so that a page opened before the server was started again goes on
  // once another tab has opened the new address.  Without a token the
  // answer is a refusal made here, and nothing is sent.
  let tokenRefused = false;  // the token was dropped because the server refused it
  async function request(method, url, options = {}) {
    if (!(await session)) return refusal(refusals.keyUsed);
    const token = localStorage.getItem(tokenKey);
    if (!token) return refusal(tokenRefused ? refusals.tokenRefused : refusals.noToken);
    const res = await fetch(url, {
      method, credentials: "omit", cache: "no-store", signal: options.signal, body: options.body,
      headers: { ...(options.headers || {}), Authorization: "Bearer " + token },
    });
    if (res.status === 401) {
      tokenRefused = true;
      if (localStorage.getItem(tokenKey) === token) localStorage.removeItem(tokenKey);
      notice(refusals.tokenRefused);
    }
    return res;
  }

  // A call to the server's API: the answer's status, headers and body (JSON
  // when it is JSON).  The browser sends the page's own Origin.
  async function api(method, url, body, headers = {}, signal = undefined) {
    const options = { headers: { ...headers }, signal };
    if (body !== undefined) {
      options.body = typeof body === "string" ? body : JSON.stringify(body);
      if (!options.headers["Content-Type"]) options.headers["Content-Type"] = "application/json";
    }
    const res = await request(method, url, options);
    const type = res.headers.get("Content-Type") || "";
    const data = type.startsWith("application/json") ? await res.json() : await res.text();
    return { ok: res.ok, status: res.status, headers: res.headers, data };
  }

  // A file of the API saved by the browser under `name`: fetched with the
  // token, then handed over from memory.  The reason of a refusal, or "".
  async function download(url, name) {
    const res = await request("GET", url);
    if (!res.ok) return errorOf({ status: res.status, data: await res.json().catch(() => null) });
    const address = URL.createObjectURL(await res.blob());
    const link = el("a", { href: address, download: name, hidden: true });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(address), 60000);
    return "";
  }

  function say(target, text, good) {
    target.textContent = text || "";
    target.className = "message " + (good ? "good" : "bad");
  }

  // The server's reason, after the input it concerns when it names one.
  function errorOf(answer) {
    const data = answer.data;
    if (data && typeof data === "object" && "error" in data) return (data.input ? data.input + ": " : "") + data.error;
    return "the server answered " + answer.status;
  }

  // A reason as a page words it: the command's options ("--ql") named as
  // the page's fields name them ("QL"); `labelOf` gives a field's name,
  // or none for an option the page has no field for.
  function inPageWords(text, labelOf = () => null) {
    return String(text).replace(/--([a-z][a-z-]*)/g, (whole, name) => labelOf(name) || name.toUpperCase());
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
    ["VAS", "VOLUME EQUIV.", "l", "air volume with the same compliance as the suspension"],
    ["SPL", "LIV. CON 2.83 V/1m", "dB SPL", "sensitivity: sound level at 2.83 V and 1 m"],
    ["PA", "PESO APPLICATO", "g", "weight laid on the cone (static compliance)"],
    ["XC", "SPOSTAMENTO CONO", "mm", "the cone's displacement under that weight"],
    ["PO", "PESO APPLICATO", "g", "weight on the cone (static force factor)"],
    ["V", "TENSIONE APPLICATA", "V", "DC coil voltage that balances that weight"],
  ];
  const derived = [
    ["SD", "cm\u00b2", "piston area, derived from DE"],
    ["MSKG", "kg", "moving mass in kilograms, derived"],
    ["P283", "Pa", "sound pressure at 1 m for 2.83 V, derived"],
  ];

  // The rated data of the data sheet, which the archive's record has no
  // room for: kept in the side file beside the archive, for the analyses.
  const rated = [
    ["XLIN", "mm", "rated linear excursion, one way: the cone's limit for the maximum SPL"],
    ["PE", "W", "rated thermal power: the amplifier's limit for the maximum SPL"],
    ["LE", "mH", "voice-coil inductance: the rise of the impedance"],
  ];

  function shown(v) { return v === null || v === undefined ? "-" : String(v); }

  // What each key of a design command's JSON is: unit and words, from the
  // server's table of result labels (/api/options' "results", the words
  // the command's listing notes), the ordinary row of the key for the box.
  let resultTable = null;
  function labelOf(key, box) {
    const rows = resultTable ? resultTable.filter((r) => r.name === key) : [];
    const row = rows.find((r) => r.boxes.includes(box) && r.when === "") || rows.find((r) => r.boxes.includes(box)) ||
      rows[0];
    return row ? [row.unit, row.words] : ["", ""];
  }

  // The server's rules of reading (/api/options' "reading", the command's
  // own): each quantity's significant figures or decimals.  Until they
  // are known a value is shown whole.
  let reading = null;

  // A number of the design's key `key` cut for reading, as the command's
  // listing cuts it; anything else as shown.
  function readingText(key, v) {
    if (typeof v !== "number" || !reading) return shown(v);
    const rule = reading.rules[key] || reading.other;
    let text;
    if (rule.decimals >= 0) {
      text = v.toFixed(rule.decimals);
    } else {
      const whole = v === 0 ? 1 : Math.floor(Math.log10(Math.abs(v))) + 1;
      text = v.toFixed(Math.min(100, Math.max(0, rule.figures - whole)));
      if (text.includes(".")) text = text.replace(/0+$/, "").replace(/\.$/, "");
    }
    return text === "-0" ? "0" : text;
  }

  // A value of a design's JSON as text: a flag in words, a number cut for
  // reading, a point [f, ohm] as "f: ohm", dimensions as "H × W × D".
  function resultText(key, v) {
    if (v === true) return "yes";
    if (v === false) return "no";
    const cut = (x) => readingText(key, x);
    if (!Array.isArray(v)) return cut(v);
    const point = (p) => cut(p[0]) + ": " + cut(p[1]);
    if (key === "Z_PEAKS") return v.length ? v.map(point).join("; ") : "none";
    if (key === "Z_MIN") return point(v);
    return v.map(cut).join(" \u00d7 ");
  }

  // The build and the chain a design was given, as the JSON repeats them:
  // a row each, in the words of their options ("drivers 2, wiring series").
  const givenKeys = ["build", "chain"];
  function givenRow(key, given) {
    const text = Object.entries(given).map(([name, value]) => name + " " + [].concat(value).join(", ")).join("; ");
    return el("tr", { "data-key": key }, el("th", {}, key), el("td", {}, text || "\u2014"),
      el("td", { class: "unit" }, ""), el("td", { class: "muted" }, labelOf(key, "")[1]));
  }

  // A design command's JSON as table rows: the key, its value, unit and
  // label; a nested object (the reflex design's closed box of the same
  // volume) as rows named after it.
  function resultRows(result, box, prefix = "") {
    const rows = [];
    for (const [k, v] of Object.entries(result)) {
      if (givenKeys.includes(k) && v !== null && typeof v === "object") {
        rows.push(givenRow(k, v));
        continue;
      }
      if (v !== null && typeof v === "object" && !Array.isArray(v)) {
        rows.push(...resultRows(v, "closed", prefix + k + " "));
        continue;
      }
      const [unit, label] = labelOf(k, box);
      const flagged = (k === "VP_NOISE" || k === "XLIN_EXCEEDED" || k === "IRR") && v === true
        || (k === "PORT_FITS" || k === "DT_QUIET_FITS") && v === false;
      rows.push(el("tr", { class: flagged ? "warn" : "", "data-key": prefix + k },
        el("th", {}, prefix + k),
        el("td", { class: typeof v === "number" ? "number" : "" }, resultText(k, v)),
        el("td", { class: "unit" }, unit),
        el("td", { class: "muted" }, prefix ? "closed box of the same volume: " + label : label)));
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

  // The inputs of each design and the graphs a design can be drawn as,
  // from the server's one table of them: asked for once a page.
  let optionTable = null;
  function designOptions() {
    if (!optionTable) optionTable = api("GET", "/api/options").then((a) => {
      if (a.ok) reading = a.data.reading, resultTable = a.data.results;
      return a.ok ? a.data : null;
    });
    return optionTable;
  }

  // The graph kinds as [name, label, the boxes that have it].
  async function graphKinds() {
    const table = await designOptions();
    return table ? table.graphs.map((g) => [g.name, g.label, g.boxes]) : [["level", "level", ["closed", "reflex"]]];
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

  return { el, api, request, download, say, errorOf, inPageWords, values, derived, rated, shown, readingText, resultRows, placeGraph, keptKey, designOptions, graphKinds };
})();
