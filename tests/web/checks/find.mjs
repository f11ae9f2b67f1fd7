// The find form against eqls-rec find: each query typed into the form and
// given in the address, the same identifiers in the same order and the same
// count.
import { expectEqual } from '../lib/report.mjs';

// [filters, typed]: the form has one field per kind, so a kind given twice
// stands only in the address.
export const sampleQueries = [
    [[['city', 'Oslo']], true],
    [[['city', 'zurich']], true], // accents and case aside
    [[['city', 'ZÜRICH']], true],
    [[['name', 'jos']], true],
    [[['name', '*an*ez']], true],
    [[['age', '25']], true],
    [[['age', '20-30']], true],
    [[['age', '40-']], true],
    [[['age', '-18']], true],
    [[['occupation', 'student'], ['sex', 'female'], ['age', '18-22']], true],
    [[['state', 'malaysia'], ['race', 'malay'], ['height', '160-170']], true],
    [[['weight', '60-70'], ['sex', 'male']], true],
    [[['dir', 'Student']], true],
    [[['dir', 'student']], true],
    [[['about', '*tea*']], true],
    [[['about', 'tea']], true],
    [[['city', 'Oslo'], ['city', 'Zürich']], false],
    [[['race', 'nobody']], true], // nobody found
    [[['name', 'a'], ['age', '200-']], true],
];

function readResults() {
    return {
        ids: [...document.querySelectorAll('#results > li')].map((li) => li.dataset.idno),
        names: [...document.querySelectorAll('#results > li a')].map((a) => a.textContent),
        count: /^\s*(\d+)/.exec(document.getElementById('count')?.textContent ?? '')?.[1] ?? null,
        search: location.search,
        fields: Object.fromEntries([...document.querySelectorAll('#find [name]')].map((f) => [f.name, f.value])),
    };
}

async function searched(page) {
    await page.waitForFunction(() => document.body.dataset.searched === '1', null, { timeout: 10000 });
    return page.evaluate(readResults);
}

export function query(filters) {
    return 'index.html?' + new URLSearchParams(filters).toString();
}

export async function byAddress(visit, filters) {
    const page = await visit.goto(query(filters));
    const seen = await searched(page);
    await visit.settle();
    return seen;
}

export async function byForm(visit, filters) {
    const page = await visit.goto('index.html');
    for (const [kind, value] of filters) {
        const field = page.locator(`#find [name="${kind}"]`);
        if ((await field.evaluate((f) => f.localName)) === 'select') await field.selectOption(value);
        else await field.fill(value);
    }
    await page.locator('#find [type="submit"]').click();
    const seen = await searched(page);
    await visit.settle();
    return seen;
}

export async function checkFind(t, pair, visit, queries) {
    for (const [filters, typed] of queries) {
        const expected = pair.find(filters);
        const names = pair.findRows(filters).map((r) => r.name);
        const what = filters.map(([k, v]) => `${k}=${v}`).join(' ');
        for (const [how, search] of [['address', byAddress], ...(typed ? [['form', byForm]] : [])]) {
            const seen = await search(visit, filters);
            expectEqual(t, `find ${what} (${how}): identifiers`, seen.ids, expected.ids);
            expectEqual(t, `find ${what} (${how}): names as typed`, seen.names, names);
            t.expect(seen.count === String(expected.count), `find ${what} (${how}): count`, seen.count);
            const kinds = new Set(filters.map(([k]) => k));
            if (kinds.size === filters.length) {
                const wrong = filters.filter(([k, v]) => seen.fields[k] !== v);
                t.expect(wrong.length === 0, `find ${what} (${how}): the fields hold the query`, seen.fields);
            }
            if (how === 'form') {
                const asked = [...new URLSearchParams(seen.search)].filter(([, v]) => v !== '').map(String);
                expectEqual(t, `find ${what} (form): the query stands in the address`, asked.sort(),
                    filters.map(String).sort());
            }
        }
    }
}
