// The site in headless chromium, for make bench: prints "name value" lines.
//   node bench/site_browser.mjs SITE TOWN EQLS_REC PERSON_FILE
// site:index KB  index.html with everything it loads before a search
// site:card KB   the biggest card page with everything it loads
// browser:find   ms of find.js's search for age 25-60, female, in TOWN, the
//                data loaded, against browser:filter, a plain
//                Array.prototype.filter over the same persons (the person
//                file's dump) in the same page
import { readdirSync, statSync } from 'node:fs';

const [site, town, rec, persons] = process.argv.slice(2);
process.env.EQLS_REC = rec;
const { launch } = await import('../tests/web/lib/browser.mjs');
const { parseCsv, run } = await import('../tests/web/lib/rec.mjs');
const query = `age=25-60&sex=female&city=${encodeURIComponent(town)}`;
const browser = await launch();
const page = await browser.newPage();

// The bytes of every response a load brings.
async function loaded(url) {
    const sizes = [];
    const seen = (r) => sizes.push(r.body().then((b) => b.length, () => 0));
    page.on('response', seen);
    await page.goto(url, { waitUntil: 'networkidle' });
    page.off('response', seen);
    return (await Promise.all(sizes)).reduce((a, b) => a + b, 0) / 1024;
}

// The fastest of 7 timings of body run often enough to take 50 ms or more.
async function time(body, arg) {
    return page.evaluate(({ source, arg }) => {
        const run = new Function('arg', source);
        let times = 1;
        for (let t0 = performance.now(); performance.now() - t0 < 50; times *= 2) for (let i = 0; i < times; i++) run(arg);
        const best = [];
        for (let k = 0; k < 7; k++) {
            const t0 = performance.now();
            for (let i = 0; i < times; i++) run(arg);
            best.push((performance.now() - t0) / times);
        }
        return { ms: Math.min(...best), found: run(arg).length };
    }, { source: body, arg });
}

try {
    console.log(`site:index KB ${(await loaded(`file://${site}/index.html`)).toFixed(1)}`);
    const cards = readdirSync(`${site}/p`, { recursive: true })
        .filter((f) => f.endsWith('.html'))
        .map((f) => [statSync(`${site}/p/${f}`).size, f])
        .sort((a, b) => b[0] - a[0]);
    console.log(`site:card KB ${(await loaded(`file://${site}/p/${cards[0][1]}`)).toFixed(1)}`);

    await page.goto(`file://${site}/index.html?${query}`);
    await page.waitForFunction(() => document.body.dataset.searched === '1', null, { timeout: 60000 });
    // The same persons as plain objects, from the person file's dump.
    const [head, ...rows] = parseCsv(run(['dump', persons]));
    const col = (name) => head.indexOf(name);
    await page.evaluate((people) => (window.benchPersons = people), rows.map((r) =>
        ({ age: Number(r[col('age')]), female: r[col('female_mark')] !== '', city: r[col('city')] })));
    const counted = await page.evaluate(() => document.querySelectorAll('#results > li').length);
    const find = await time('return eqlsSearch(eqlsConditions(new URLSearchParams(arg)));', query);
    const filter = await time(`return benchPersons.filter((p) => p.age >= 25 && p.age <= 60 && p.female &&
        p.city.toUpperCase() === arg);`, town.toUpperCase());
    console.log(`browser:find ${find.ms.toFixed(3)}\nbrowser:filter ${filter.ms.toFixed(3)}`);
    console.log(`# found: ${counted} shown, ${find.found} by find.js, ${filter.found} by the filter`);
} finally {
    await browser.close();
}
