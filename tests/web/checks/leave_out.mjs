// --leave-out: the field's values stand in no file of the site (pages and
// search data alike, as typed or escaped), and the form has no field for it.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

export const leaveOuts = {
    address: { columns: ['email', 'address2'], label: 'EMAIL/ADDRESS', filter: null },
    about: { columns: ['readme1', 'readme2', 'readme3', 'readme4', 'readme5'], label: 'README', filter: 'about' },
};

function files(dir) {
    return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
        e.isDirectory() ? files(join(dir, e.name)) : [join(dir, e.name)]);
}

// The forms a value may take in a page or a script.
function spellings(value) {
    const html = value.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;')
        .replaceAll('"', '&quot;');
    const json = JSON.stringify(value).slice(1, -1);
    const ascii = json.replace(/[^\x20-\x7e]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);
    return [...new Set([value, html, json, ascii])];
}

export async function checkLeftOut(t, rows, site, field, visit) {
    const [head, ...people] = rows;
    const gone = leaveOuts[field].columns.map((c) => head.indexOf(c));
    // Values long enough to be told apart, and that no field kept holds.
    const kept = new Set(people.flatMap((p) => p.filter((_, i) => !gone.includes(i))));
    const values = new Set(people.flatMap((p) => gone.map((i) => p[i])).filter((v) => v.length >= 6 && !kept.has(v)));
    t.expect(values.size > 0, `--leave-out ${field}: the directory has values to leave out`);
    for (const file of files(site)) {
        const text = readFileSync(file, 'utf8');
        const seen = [...values].find((v) => spellings(v).some((s) => text.includes(s)));
        t.expect(seen === undefined, `--leave-out ${field}: ${file} holds no value of it`, seen);
    }
    const page = await visit.goto('index.html');
    const fields = await page.evaluate(() => [...document.querySelectorAll('#find [name]')].map((f) => f.name));
    t.expect(fields.includes('name'), `--leave-out ${field}: the form is there`, fields);
    const filter = leaveOuts[field].filter;
    if (filter) t.expect(!fields.includes(filter), `--leave-out ${field}: the form has no ${filter} field`, fields);
}
