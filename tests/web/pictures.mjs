// The README's two pictures of the site, taken from headless chromium: a
// card and a search, on the site made from the sample directory.
//   node tests/web/pictures.mjs EQLS_REC OUT_DIR
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [rec, out] = process.argv.slice(2);
process.env.EQLS_REC = rec;
const { launch } = await import('./lib/browser.mjs');
const { Pair } = await import('./lib/rec.mjs');
const { sample } = await import('./lib/people.mjs');

const root = mkdtempSync(join(tmpdir(), 'eqls-pictures-'));
const browser = await launch();
try {
    const site = new Pair(root, 'sample', sample()).site();
    const page = await browser.newPage({ viewport: { width: 1000, height: 720 } });
    await page.goto(`file://${site}/names/1.html`);
    await page.goto(await page.evaluate(() => document.querySelector('#names a').href));
    await page.screenshot({ path: join(out, 'site-card.png') });
    await page.goto(`file://${site}/index.html?sex=female&age=20-30&state=malaysia`);
    await page.waitForFunction(() => document.body.dataset.searched === '1');
    await page.locator('#count').scrollIntoViewIfNeeded();
    await page.screenshot({ path: join(out, 'site-search.png') });
} finally {
    await browser.close();
    rmSync(root, { recursive: true, force: true });
}
