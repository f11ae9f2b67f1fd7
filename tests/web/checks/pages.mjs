// The pages against eqls-rec: the names against find's order, dirs.html
// against dirs, every listing page against list --csv, the cards against show.
import { expectEqual } from '../lib/report.mjs';

// Follows rel=next from the first page, reading each page with read.
async function chain(visit, first, read) {
    const rows = [];
    let path = first;
    for (let pages = 0; path; pages++) {
        const page = await visit.goto(path);
        rows.push(...(await page.evaluate(read)));
        const next = await page.evaluate(() => document.querySelector('a[rel="next"]')?.href ?? null);
        if (pages > 10000) throw new Error(`${first}: the next links go round`);
        path = next;
    }
    return rows;
}

function readNames() {
    return [...document.querySelectorAll('#names > li')].map((li) => {
        const a = li.querySelector('a');
        return { idno: li.dataset.idno, name: a.textContent, href: a.href };
    });
}

function readListing() {
    const text = (cells) => [...cells].map((c) => c.textContent);
    const table = document.getElementById('listing');
    return [text(table.querySelectorAll('thead th')), ...[...table.querySelectorAll('tbody tr')].map((tr) => ({
        cells: text(tr.querySelectorAll('td')),
        href: tr.querySelector('a')?.href ?? null,
    }))];
}

// Each <dt> with its <dd>: the dd's text with <br> as a line break.
function readCard() {
    const text = (n) => (n.nodeName === 'BR' ? '\n' : n.nodeType === 3 ? n.data : [...n.childNodes].map(text).join(''));
    const card = document.getElementById('card');
    return {
        fields: [...card.querySelectorAll('dt')].map((dt) => [dt.textContent, text(dt.nextElementSibling)]),
        idno: document.getElementById('idno')?.textContent ?? null,
        links: [...card.querySelectorAll('a')].map((a) => a.getAttribute('href')),
        back: !!document.querySelector('a[href$="index.html"]'),
    };
}

// The names pages; returns each idno's card address for the other checks.
export async function checkNames(t, pair, visit) {
    const names = await chain(visit, 'names/1.html', readNames);
    const found = pair.findRows([]);
    expectEqual(t, 'names pages: idno order', names.map((n) => n.idno), found.map((r) => r.idno));
    expectEqual(t, 'names pages: names', names.map((n) => n.name), found.map((r) => r.name));
    return new Map(names.map((n) => [n.idno, n.href]));
}

export async function checkDirs(t, pair, visit) {
    const page = await visit.goto('dirs.html');
    const rows = await page.evaluate(() => ({
        header: document.querySelectorAll('#dirs th').length,
        rows: [...document.querySelectorAll('#dirs tr[data-dir]')].map((tr) => ({
            dir: tr.dataset.dir,
            cells: [...tr.querySelectorAll('td, th:not(thead th)')].map((c) => c.textContent.trim()),
            href: tr.querySelector('a')?.href ?? null,
        })),
    }));
    t.expect(rows.header > 0, 'dirs.html: header cells');
    const dirs = pair.dirs().split('\n').filter(Boolean).map((l) => /^\s*(\d+) (.*)$/.exec(l).slice(1));
    expectEqual(t, 'dirs.html: count and name of each row', rows.rows.map((r) => r.cells), dirs);
    expectEqual(t, 'dirs.html: data-dir', rows.rows.map((r) => r.dir), dirs.map((d) => d[1]));
    return rows.rows.map((r) => ({ name: r.dir, href: r.href, size: Number(r.cells[0]) }));
}

// Each directory's listing pages; every name links to that person's card.
export async function checkListings(t, pair, visit, dirs, cards) {
    for (const dir of dirs) {
        const pages = await chain(visit, dir.href, readListing);
        const expected = pair.list(dir.name);
        const headers = pages.filter(Array.isArray);
        const rows = pages.filter((r) => !Array.isArray(r));
        t.expect(headers.every((h) => h.join() === expected[0].join()), `listing ${dir.name}: header`, headers[0]);
        expectEqual(t, `listing ${dir.name}: rows`, rows.map((r) => r.cells), expected.slice(1));
        const idno = expected[0].indexOf('idno');
        const wrong = rows.filter((r, i) => r.href !== cards.get(expected[i + 1]?.[idno]));
        t.expect(wrong.length === 0, `listing ${dir.name}: name links to the card`, wrong[0]);
    }
}

// The cards of the given identifiers, reached through the names pages' links.
export async function checkCards(t, pair, visit, cards, ids, { leftOut = [] } = {}) {
    for (const id of ids) {
        const page = await visit.goto(cards.get(id));
        const card = await page.evaluate(readCard);
        const show = pair.show(id).filter(([label]) => !leftOut.includes(label));
        expectEqual(t, `card ${id}: fields`, card.fields, show);
        const reference = show.find(([label]) => label === 'REFERENCE NO.')?.[1];
        t.expect(card.idno === reference, `card ${id}: #idno`, card.idno);
        t.expect(card.back, `card ${id}: a link back to index.html`);
        const email = show.find(([label]) => label === 'EMAIL/ADDRESS')?.[1].split('\n')[0];
        const mailto = card.links.filter((h) => /^mailto:/i.test(h));
        t.expect(mailto.every((h) => decodeURIComponent(h.slice(7)) === email), `card ${id}: mailto is the address`,
            mailto);
        if (pair.isAddress) {
            const linked = mailto.length === 1;
            t.expect(linked === pair.isAddress(email), `card ${id}: an address is a link, nothing else is`, email);
        }
    }
}
