// The browser tests of eqls-rec site: sites made from the sample, a generated
// directory and a hostile one, read in headless chromium from file:// and
// from python3 -m http.server, against what eqls-rec prints.
// Status 77 (skipped) when chromium or the npm packages are missing.
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { chromiumPath } from './lib/chromium_path.mjs';

if (!existsSync(chromiumPath) || !existsSync(new URL('node_modules/playwright-core', import.meta.url))) {
    console.log(`skipped: needs ${chromiumPath} and tests/web/node_modules (scripts/install-deps.sh test)`);
    process.exit(77);
}
const { launch, startServer, Visit } = await import('./lib/browser.mjs');
const { Pair } = await import('./lib/rec.mjs');
const people = await import('./lib/people.mjs');
const { group, failedGroups } = await import('./lib/report.mjs');
const pages = await import('./checks/pages.mjs');
const { checkFind, sampleQueries } = await import('./checks/find.mjs');
const { checkLook, pageKinds } = await import('./checks/look.mjs');
const { checkLeftOut, leaveOuts } = await import('./checks/leave_out.mjs');

const root = mkdtempSync(join(tmpdir(), 'eqls-web-'));
const shots = process.env.EQLS_WEB_SHOTS || join(tmpdir(), 'eqls-web-shots');
mkdirSync(shots, { recursive: true });
const server = await startServer(root);
const browser = await launch();
const origins = [['file', `file://${root}/`], ['http', server.url]];
const start = Date.now();

// The pages of a site against eqls-rec, on one origin: every names page,
// dirs.html, the listings and cards of every step-th directory and person
// (and every listing of more than one page).
async function wholeSite(name, pair, site, base, { step = 1, queries = [], leftOut = [] } = {}) {
    const visit = await Visit.open(browser, `${base}${relative(root, site)}/`);
    let cards;
    await group(`${name}: names pages`, async (t) => (cards = await pages.checkNames(t, pair, visit)));
    await group(`${name}: dirs.html and listing pages`, async (t) => {
        const dirs = await pages.checkDirs(t, pair, visit);
        await pages.checkListings(t, pair, visit, dirs.filter((d, i) => i % step === 0 || d.size > 500), cards);
    });
    await group(`${name}: cards`, (t) =>
        pages.checkCards(t, pair, visit, cards, [...cards.keys()].filter((_, i) => i % step === 0), { leftOut }));
    if (queries.length) await group(`${name}: find`, (t) => checkFind(t, pair, visit, queries));
    const offences = await visit.close();
    await group(`${name}: no script, no request outside, nothing stored`, (t) =>
        t.expect(offences.length === 0, 'offences', offences.slice(0, 10)));
    return cards;
}

try {
    const sample = new Pair(root, 'sample', people.sample());
    const sampleSite = sample.site();
    // Each person's card as a path in the site, from the names pages' links.
    let cards;
    for (const [origin, base] of origins) {
        const links = await wholeSite(`sample (${origin})`, sample, sampleSite, base,
            { queries: sampleQueries, step: origin === 'file' ? 1 : 5 });
        cards ??= new Map([...links].map(([id, href]) => [id, href.slice(href.lastIndexOf('/p/') + 1)]));
    }

    const hostile = new Pair(root, 'hostile', people.hostile());
    const hostileQueries = [[[['race', 'Hostile']], true], [[['name', '<script>']], true],
        [[['city', '<i>"Q"&amp;']], true], [[['about', '</script>*']], true]];
    for (const [origin, base] of origins)
        await wholeSite(`hostile (${origin})`, hostile, hostile.site(), base, { queries: hostileQueries });

    const generated = new Pair(root, 'generated', people.generated(3000));
    generated.isAddress = (email) => email.includes('@');
    await wholeSite('generated 3000 (file)', generated, generated.site(), origins[0][1], {
        step: 20,
        queries: [[[['race', 'alpha'], ['sex', 'female'], ['age', '30-50']], true], [[['city', 'zurich']], true],
            [[['name', 'zoe']], true], [[['name', 'a*n']], false], [[['dir', 'Job 7'], ['state', 'state b']], true]],
    });

    for (const field of Object.keys(leaveOuts)) {
        const site = sample.site(['--leave-out', field]);
        const visit = await Visit.open(browser, `${origins[0][1]}${relative(root, site)}/`);
        await group(`sample --leave-out ${field}: no value in any file, no field`, (t) =>
            checkLeftOut(t, people.sample(), site, field, visit));
        await group(`sample --leave-out ${field}: cards`, (t) =>
            pages.checkCards(t, sample, visit, cards, [...cards.keys()].filter((_, i) => i % 3 === 0),
                { leftOut: [leaveOuts[field].label] }));
        await visit.close();
    }

    for (const [origin, base] of origins) {
        const visit = await Visit.open(browser, `${base}${relative(root, sampleSite)}/`);
        const page = await visit.goto('dirs.html');
        const listing = await page.evaluate(() => document.querySelector('#dirs tr[data-dir] a').getAttribute('href'));
        await group(`sample (${origin}): look of each page kind at 1280 and 360`, (t) =>
            checkLook(t, visit, pageKinds(cards.values().next().value, listing), origin === 'file' ? shots : null,
                { axe: origin === 'file' }));
        await visit.close();
    }
} finally {
    await browser.close();
    server.stop();
    if (!process.env.EQLS_WEB_KEEP) rmSync(root, { recursive: true, force: true });
    console.log(`browser tests: ${((Date.now() - start) / 1000).toFixed(1)} s; screenshots in ${shots}`);
}
process.exit(failedGroups() ? 1 : 0);
