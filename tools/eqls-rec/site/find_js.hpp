// The search code of find.js, after the tables the site writes before it:
// EQLS_PARTS (the data parts), EQLS_BASES (a character's base form),
// EQLS_BYTES (a character's code page 437 byte), EQLS_FORMS (a byte's base
// form). It reads the query from the page's address, loads the data parts as
// script elements on the first search and lists who matches, as find does.
#pragma once

namespace rectool::site {

// The number in each EQLS_FILTERS entry is a column of a data row, so it must agree with the rows
// written; columns 0 to 2 give the identifier, the link's text and the card's path. Values of one
// filter are alternatives, while different filters must all hold. Parts are stored by number, so
// results keep their order whichever script loads first, and the last to arrive runs the waiting
// search. In eqlsPattern a whole "a*b" gives the parts a and b, and the length check keeps "a*a"
// from matching a single a. Negative numbers in a row match no range.
inline constexpr const char* kFindCode = R"JS(
var EQLS_FILTERS = [
  ["name", "contains", 3], ["age", "range", 4], ["height", "range", 5], ["weight", "range", 6],
  ["sex", "sex", 7], ["dir", "filed", 12], ["state", "equals", 8], ["city", "equals", 9],
  ["occupation", "equals", 10], ["race", "equals", 11], ["about", "lines", 13]
];
var eqlsRows = [], eqlsLoaded = 0, eqlsWaiting = null, eqlsAsked = false;

function eqlsData(part, rows) {
  eqlsRows[part - 1] = rows;
  if (++eqlsLoaded === EQLS_PARTS && eqlsWaiting) { var w = eqlsWaiting; eqlsWaiting = null; w(); }
}

function eqlsLoad(then) {
  if (eqlsLoaded === EQLS_PARTS) return then();
  eqlsWaiting = then;
  if (eqlsAsked) return;
  eqlsAsked = true;
  for (var p = 1; p <= EQLS_PARTS; ++p) {
    var s = document.createElement("script");
    s.src = "data/" + p + ".js";
    s.charset = "utf-8";
    document.head.appendChild(s);
  }
}

// A typed text through a table of characters; null when one has no entry.
function eqlsThrough(text, table) {
  var out = "";
  for (var ch of text) {
    var f = table[ch];
    if (f === undefined) return null;
    out += f;
  }
  return out;
}

function eqlsForms(text) {
  var out = "";
  for (var i = 0; i < text.length; ++i) out += EQLS_FORMS[text.charCodeAt(i)];
  return out;
}

// A folded value as a test of a folded text: the parts between its stars,
// the first starting the text and the last ending it, the others between in
// turn; a part of the text when not whole.
function eqlsPattern(value, whole) {
  var parts = whole ? [] : [""], pieces = value.split("*");
  for (var k = 0; k < pieces.length; ++k) {
    var f = eqlsForms(pieces[k]);
    if (f !== "" || parts.length === 0 || k === pieces.length - 1) parts.push(f);
  }
  if (!whole) parts.push("");
  if (parts.length === 1) { var all = parts[0]; return function (t) { return t === all; }; }
  var first = parts[0], last = parts[parts.length - 1];
  if (parts.length === 3 && first === "" && last === "") {
    var inner = parts[1];
    return function (t) { return t.indexOf(inner) >= 0; };
  }
  return function (t) {
    if (t.length < first.length + last.length || !t.startsWith(first) || !t.endsWith(last))
      return false;
    var end = t.length - last.length, at = first.length;
    for (var k = 1; k + 1 < parts.length; ++k) {
      var found = t.indexOf(parts[k], at);
      if (found < 0 || found + parts[k].length > end) return false;
      at = found + parts[k].length;
    }
    return true;
  };
}

function eqlsWhole(text) {
  return /^[0-9]{1,18}$/.test(text) ? Number(text) : null;
}

// N, N-M, N- or -M as [low, high]; null for anything else.
function eqlsRange(text) {
  var dash = text.indexOf("-");
  if (dash < 0) { var n = eqlsWhole(text); return n === null ? null : [n, n]; }
  var low = text.slice(0, dash), high = text.slice(dash + 1), range = [0, Infinity];
  if (low === "" && high === "") return null;
  if (low !== "" && (range[0] = eqlsWhole(low)) === null) return null;
  if (high !== "" && (range[1] = eqlsWhole(high)) === null) return null;
  return range[0] <= range[1] ? range : null;
}

// The test of one filter's values (either may hold), or a string saying why
// a value is refused.
function eqlsCondition(name, kind, column, values) {
  var tests = [], mask = 0, ranges = [], texts = [];
  for (var v of values) {
    if (kind === "range") {
      var r = eqlsRange(v);
      if (!r) return name + " takes N, N-M, N- or -M (whole numbers, N no more than M), not '" + v + "'";
      ranges.push(r);
    } else if (kind === "sex") {
      var s = v.toUpperCase();
      if (s !== "MALE" && s !== "FEMALE") return name + " takes male or female, not '" + v + "'";
      mask |= s === "MALE" ? 1 : 2;
    } else if (kind === "filed") {
      var b = eqlsThrough(v, EQLS_BYTES);
      if (b === null) return name + " takes text that code page 437 can write";
      texts.push(b.replace(/[a-z]/g, function (c) { return c.toUpperCase(); }));
    } else {
      var f = eqlsThrough(v, EQLS_BASES);
      if (f === null) return name + " takes text of letters and code page 437's characters";
      if (f === "" && kind !== "equals") return name + " takes a text that is not empty";
      tests.push(eqlsPattern(f, kind === "equals"));
    }
  }
  if (kind === "range")
    return function (row) {
      var n = row[column];
      for (var r of ranges) if (n >= 0 && r[0] <= n && n <= r[1]) return true;
      return false;
    };
  if (kind === "sex") return function (row) { return (row[column] & mask) !== 0; };
  if (kind === "filed")
    return function (row) {
      for (var slice of row[column]) for (var t of texts) if (slice === t) return true;
      return false;
    };
  var one = tests.length === 1 ? tests[0] : null;
  if (kind === "lines")
    return function (row) {
      for (var line of row[column]) for (var t of tests) if (t(line)) return true;
      return false;
    };
  if (one) return function (row) { return one(row[column]); };
  return function (row) {
    for (var t of tests) if (t(row[column])) return true;
    return false;
  };
}

// The filters of a query (URLSearchParams) that the form holds: an array of
// tests, or a string saying why a value is refused; empty values ask nothing.
function eqlsConditions(query) {
  var conditions = [];
  for (var f of EQLS_FILTERS) {
    if (!document.getElementById("f-" + f[0])) continue;
    var values = query.getAll(f[0]).filter(function (v) { return v !== ""; });
    if (!values.length) continue;
    var c = eqlsCondition(f[0], f[1], f[2], values);
    if (typeof c === "string") return c;
    conditions.push(c);
  }
  return conditions;
}

// The rows that meet every condition, in the pick list's order.
function eqlsSearch(conditions) {
  var found = [];
  for (var part of eqlsRows)
    for (var row of part) {
      var all = true;
      for (var c of conditions) if (!c(row)) { all = false; break; }
      if (all) found.push(row);
    }
  return found;
}

function eqlsShow(found) {
  var list = document.getElementById("results");
  var count = document.getElementById("count");
  count.textContent = found.length + (found.length === 1 ? " person found" : " persons found");
  var items = document.createDocumentFragment();
  for (var row of found) {
    var li = document.createElement("li"), a = document.createElement("a");
    li.dataset.idno = row[0];
    a.href = "p/" + row[2] + ".html";
    a.textContent = row[1] || row[0];
    li.appendChild(a);
    items.appendChild(li);
  }
  list.replaceChildren(items);
  document.body.dataset.searched = "1";
}

function eqlsStart() {
  var query = new URLSearchParams(window.location.search), asked = false;
  for (var f of EQLS_FILTERS) {
    var field = document.getElementById("f-" + f[0]);
    if (!field) continue;
    var values = query.getAll(f[0]);
    if (values.length) field.value = values[0];
    asked = asked || values.some(function (v) { return v !== ""; });
  }
  if (!asked) return;
  var conditions = eqlsConditions(query);
  var problem = document.getElementById("problem");
  if (typeof conditions === "string") {
    problem.textContent = conditions;
    document.getElementById("count").textContent = "";
    document.body.dataset.searched = "1";
    return;
  }
  problem.textContent = "";
  document.getElementById("count").textContent = "Searching\u2026";
  eqlsLoad(function () { eqlsShow(eqlsSearch(conditions)); });
}

if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", eqlsStart);
else eqlsStart();
)JS";

}  // namespace rectool::site
