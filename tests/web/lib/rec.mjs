// eqls-rec as the reference the pages are held to: its commands run on the
// same pair the site was made from, their output parsed into plain values.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export const rec = process.env.EQLS_REC || 'eqls-rec';

// Runs eqls-rec; a status other than those allowed fails with its stderr.
export function run(args, allowed = [0]) {
    const r = spawnSync(rec, args, { encoding: 'utf8', maxBuffer: 1 << 28 });
    if (!allowed.includes(r.status))
        throw new Error(`eqls-rec ${args.join(' ')}: status ${r.status}: ${r.stderr}`);
    return r.stdout;
}

// RFC 4180 CSV: rows of fields, quotes doubled inside quoted fields.
export function parseCsv(text) {
    const rows = [];
    let row = [], field = '', quoted = false;
    for (let i = 0; i < text.length; i++) {
        const c = text[i];
        if (quoted) {
            if (c === '"' && text[i + 1] === '"') field += text[++i];
            else if (c === '"') quoted = false;
            else field += c;
        } else if (c === '"') quoted = true;
        else if (c === ',') row.push(field), field = '';
        else if (c === '\n') row.push(field), rows.push(row), row = [], field = '';
        else if (c !== '\r') field += c;
    }
    if (field !== '' || row.length) row.push(field), rows.push(row);
    return rows;
}

export function toCsv(rows) {
    const cell = (v) => (/[",\n\r]/.test(v) ? `"${v.replaceAll('"', '""')}"` : v);
    return rows.map((r) => r.map(cell).join(',')).join('\n') + '\n';
}

// The card as show prints it: [label, value] in show's order. "LABEL : value",
// "README: value", the mark lines "Male X" / "Female", and indented lines
// that continue the value before them (joined with "\n").
export function parseShow(text) {
    const fields = [];
    for (const line of text.split('\n')) {
        if (line === '') continue;
        const mark = /^(Male|Female)( X)?$/.exec(line);
        const labelled = /^(.*?) : (.*)$/.exec(line) || /^(README): ?(.*)$/.exec(line);
        if (/^\s/.test(line) && fields.length) fields[fields.length - 1][1] += '\n' + line.replace(/^\s+/, '');
        else if (mark) fields.push([mark[1], mark[2] ? 'X' : '']);
        else if (labelled) fields.push([labelled[1], labelled[2]]);
        else throw new Error(`show printed a line with no label: ${JSON.stringify(line)}`);
    }
    return fields;
}

// The pair of one directory, built from rows of CSV.
export class Pair {
    constructor(root, name, rows, year = '98') {
        this.dir = join(root, name);
        mkdirSync(this.dir);
        this.year = year;
        const csv = join(this.dir, 'profiles.csv');
        writeFileSync(csv, toCsv(rows));
        run(['build', csv, '--year', year, '--out', this.dir]);
    }
    // Each command's output once a run: the same pages are read on two origins.
    cached(args) {
        this.outputs ??= new Map();
        const key = JSON.stringify(args);
        if (!this.outputs.has(key)) this.outputs.set(key, run([args[0], this.dir, this.year, ...args.slice(1)], [0, 1]));
        return this.outputs.get(key);
    }
    show(idno) {
        return parseShow(this.cached(['show', idno]));
    }
    dirs() {
        return this.cached(['dirs']);
    }
    dirNames() {
        return this.dirs().split('\n').filter(Boolean).map((l) => l.replace(/^\s*\d+ /, ''));
    }
    list(name) {
        return parseCsv(this.cached(['list', name, '--csv']));
    }
    // find --csv's rows as objects for filters [[kind, value], ...].
    findRows(filters) {
        const args = filters.flatMap(([k, v]) => [`--${k}`, v]);
        const [head, ...rows] = parseCsv(this.cached(['find', ...args, '--csv']));
        return rows.map((r) => Object.fromEntries(head.map((h, i) => [h, r[i]])));
    }
    // find's identifiers in order and its --count.
    find(filters) {
        const args = filters.flatMap(([k, v]) => [`--${k}`, v]);
        const count = Number(this.cached(['find', ...args, '--count']).trim());
        return { ids: this.findRows(filters).map((r) => r.idno), count };
    }
    // The site, made into a fresh folder beside the pair.
    site(extra = [], out = join(this.dir, ['site', ...extra.filter((a) => !a.startsWith('-'))].join('-'))) {
        run(['site', this.dir, this.year, '--out', out, ...extra]);
        return out;
    }
}

export function readCsvFile(path) {
    return parseCsv(readFileSync(path, 'utf8'));
}
