// The drivers page: the archive's drivers as a table, sorted by any column
// and searched by model, each row leading to its driver's page.
"use strict";

document.addEventListener("DOMContentLoaded", async () => {
  const { el, api, download, say, errorOf, readingText, designOptions } = Workbench;
  const body = document.querySelector("#drivers tbody");
  const search = document.getElementById("search");
  const count = document.getElementById("count");
  const message = document.getElementById("message");
  let drivers = [];
  let sortKey = "code", ascending = true;

  function draw() {
    const wanted = search.value.trim().toLowerCase();
    const rows = drivers.filter((d) => d.model.toLowerCase().includes(wanted));
    rows.sort((a, b) => {
      const x = a[sortKey], y = b[sortKey];
      const order = typeof x === "string" ? x.localeCompare(y) : (x ?? -Infinity) - (y ?? -Infinity);
      return ascending ? order : -order;
    });
    body.replaceChildren(...rows.map((d) => el("tr", {},
      el("td", { class: "number" }, d.code),
      el("td", {}, el("a", { href: "/drivers/" + d.code }, d.model)),
      ...["FS", "QTS", "VAS", "RE", "DE"].map((k) => el("td", { class: "number" }, readingText(k, d[k]))))));
    count.textContent = rows.length + " of " + drivers.length + " drivers";
  }

  for (const th of document.querySelectorAll("th.sortable")) {
    th.addEventListener("click", () => {
      ascending = sortKey === th.dataset.key ? !ascending : true;
      sortKey = th.dataset.key;
      draw();
    });
  }
  search.value = new URLSearchParams(location.search).get("search") || "";
  search.addEventListener("input", () => {
    const q = search.value ? "?search=" + encodeURIComponent(search.value) : "";
    history.replaceState(null, "", location.pathname + q);
    draw();
  });

  document.getElementById("new").addEventListener("click", () => {
    const wanted = document.getElementById("new-code").value.trim();
    if (/^[1-9][0-9]{0,2}$/.test(wanted)) location.href = "/drivers/" + wanted;
    else say(message, "a code is a number from 1 to 999");
  });

  // The exports need the token, which a plain link cannot send.
  for (const link of document.querySelectorAll("a.export")) {
    link.addEventListener("click", async (e) => {
      e.preventDefault();
      const failed = await download(link.getAttribute("href"), link.getAttribute("download"));
      if (failed) say(message, failed);
    });
  }

  // The reading rules come with the design options; the list waits for them.
  await designOptions();
  const answer = await api("GET", "/api/drivers");
  if (!answer.ok) return say(message, errorOf(answer));
  drivers = answer.data;
  draw();
});
