// The import page: a file checked row by row as tarvek import checks it,
// then, once it is sound, imported.
"use strict";

document.addEventListener("DOMContentLoaded", () => {
  const { api, say } = Workbench;
  const text = document.getElementById("text");
  const report = document.getElementById("report");
  const message = document.getElementById("message");
  const apply = document.getElementById("apply");
  const flag = (id) => (document.getElementById(id).checked ? "1" : "0");

  document.getElementById("file").addEventListener("change", async (e) => {
    const file = e.target.files[0];
    if (file) text.value = await file.text();
    apply.disabled = true;
  });
  for (const id of ["text", "replace", "derive"]) document.getElementById(id).addEventListener("input", () => (apply.disabled = true));

  async function send(dryRun) {
    const query = "?replace=" + flag("replace") + "&derive=" + flag("derive") + "&dry-run=" + (dryRun ? "1" : "0");
    const answer = await api("POST", "/api/import" + query, text.value, { "Content-Type": "text/plain" });
    report.hidden = false;
    if (typeof answer.data !== "object") return say(message, "the server answered " + answer.status);
    report.textContent = (answer.data.report || "") + (answer.data.faults || "") || answer.data.error || "";
    say(message, answer.data.done ? (dryRun ? "every row is sound" : "imported") : "nothing imported", answer.data.done);
    apply.disabled = !(dryRun && answer.data.done);
  }
  document.getElementById("check").addEventListener("click", () => send(true));
  apply.addEventListener("click", () => send(false));
});
