// Runs a site's find.js as index.html does, on its data files, outside a
// browser: for each query (an address's query string) one line, the
// identifiers found in order separated by blanks, or "refused" with why.
//   node site_find.js SITE QUERY...
"use strict";
const fs = require("fs"), path = require("path"), vm = require("vm");
const site = process.argv[2];
const index = fs.readFileSync(path.join(site, "index.html"), "utf8");
// The form's fields, which say which filters the site has.
const fields = new Set([...index.matchAll(/<input id="(f-[a-z]+)"|<select id="(f-[a-z]+)"/g)]
  .map((m) => m[1] || m[2]));
const context = {
  URLSearchParams,
  window: { location: { search: "" } },
  document: {
    readyState: "complete",
    getElementById: (id) => (fields.has(id) ? {} : null),
  },
};
vm.createContext(context);
vm.runInContext(fs.readFileSync(path.join(site, "find.js"), "utf8"), context);
for (let p = 1; p <= context.EQLS_PARTS; ++p)
  vm.runInContext(fs.readFileSync(path.join(site, "data", p + ".js"), "utf8"), context);
for (const query of process.argv.slice(3)) {
  const conditions = context.eqlsConditions(new URLSearchParams(query));
  if (typeof conditions === "string") console.log("refused: " + conditions);
  else console.log(context.eqlsSearch(conditions).map((row) => row[0]).join(" "));
}
