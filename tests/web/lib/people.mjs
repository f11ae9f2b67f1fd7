// The directories the browser tests read: the sample, a generated one of a
// few thousand persons, and a hostile one whose values are markup and script.
import { fileURLToPath } from 'node:url';
import { readCsvFile } from './rec.mjs';

export const header = ['idno', 'name', 'age', 'male_mark', 'female_mark', 'height', 'weight', 'state',
    'city', 'occupation', 'race', 'email', 'address2', 'readme1', 'readme2', 'readme3', 'readme4',
    'readme5'];

export function sample() {
    return readCsvFile(fileURLToPath(new URL('../../../sample/profiles.csv', import.meta.url)));
}

const first = ['Ana', 'Åsa', 'Björn', 'Chloé', 'Dmitri', 'Émile', 'Fatima', 'Gustavo', 'Hana', 'Ines',
    'José', 'Karin', 'Léa', 'Mohammed', 'Nuño', 'Olga', 'Pérez', 'Quentin', 'Rui', 'Sören', 'Tomás',
    'Ulla', 'Vera', 'Wen', 'Xavier', 'Yusuf', 'Zoë', 'anna', 'ben'];
const last = ['Smith', 'Müller', 'García', 'Ng', 'Öztürk', 'Dubois', 'Rossi', 'Kowalski', 'Tanaka',
    'Nielsen', 'Silva', "O'Brien", 'van Dijk', 'Lee', 'Brown'];
const states = Array.from({ length: 24 }, (_, i) => `State ${String.fromCharCode(65 + i)}`);
const cities = ['Zürich', 'Bogotá', 'Oslo', 'Kraków', 'Montréal', 'Lyon', 'Porto', 'Bergen',
    ...Array.from({ length: 50 }, (_, i) => `Town ${i}`)];
const jobs = Array.from({ length: 40 }, (_, i) => `Job ${i}`);
const races = ['Alpha', 'Beta', 'Gamma', 'Delta', 'Épsilon'];
const words = ['likes tea', 'plays chess', 'sings in a choir', 'reads poems', 'rides a bike', 'café'];

// Deterministic: the same directory every run, so a failure can be replayed.
export function generated(count) {
    let seed = 12345;
    const rand = (n) => ((seed = (seed * 1103515245 + 12345) % 2147483648) >> 8) % n;
    const pick = (list) => list[rand(list.length)];
    const rows = [header];
    for (let i = 0; i < count; i++) {
        const male = rand(2) === 0;
        const readme = Array.from({ length: 5 }, (_, k) => (k < rand(6) ? `${pick(words)} ${i}` : ''));
        rows.push([
            // Identifiers in both letter cases, and with punctuation.
            i % 13 === 0 ? `x.${String(i).padStart(4, '0')}` : `${i % 2 ? 'A' : 'b'}${String(i).padStart(5, '0')}`,
            `${pick(first)} ${pick(last)}`, String(16 + rand(60)), male ? 'X' : '', male ? '' : 'X',
            String(150 + rand(50)), String(45 + rand(60)), pick(states), pick(cities), pick(jobs),
            pick(races), i % 5 ? `p${i}@example.org` : 'not an address', i % 7 ? '' : `ICQ# ${i}`,
            ...readme,
        ]);
    }
    return rows;
}

// Markup, quotes, script and javascript: addresses in every kind of field,
// each at most its field's room; any script that runs sets the canary.
export const canary = 'window.__eqlsPwned=1';
export function hostile() {
    const row = (id, name, city, email, readme) =>
        [id, name, '30', 'X', '', '170', '70', 'Nowhere', city, 'Tester', 'Hostile', email, '<b>x</b>',
            ...readme, '', '', ''];
    return [header,
        row('<b>&"\'', '<script>alert(1)</script>', '<i>"Q"&amp;', `javascript:${canary}`,
            [`</script><script>${canary}</script>`, `<img src=x onerror="${canary}">`]),
        row('h/"?*:', '"><svg onload=alert(1)>', "'';!--\"<x>", 'a@b.c"><script>alert(1)</script>',
            [`<a href="javascript:${canary}">click</a>`, `\${${canary}}{{x}}`]),
        row('HID003', 'Ω &lt; &#60; \\u2028 ok', '</title><x>', 'x@y.z?subject=<b>',
            ['x'.repeat(72), '</dd></dl><p id="idno">fake</p>']),
    ];
}
