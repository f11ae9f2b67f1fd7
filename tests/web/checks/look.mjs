// Each page kind for everyone: axe-core finds no serious or critical
// violation, every text and background pair is at least 4.5:1, and at
// 360 px nothing scrolls sideways and no text is under 14 px. Screenshots
// of each kind at both sizes are kept for a reader of the run.
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { byAddress } from './find.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// The colour pairs of every element that holds text: its colour over the
// first opaque background behind it (alpha blended on the way down).
function colourPairs() {
    const rgba = (s) => (s.match(/[\d.]+/g) || []).map(Number).concat([1]).slice(0, 4);
    const over = (top, under) => top.slice(0, 3).map((c, i) => c * top[3] + under[i] * (1 - top[3]));
    const background = (el) => {
        const layers = [];
        for (let e = el; e; e = e.parentElement) {
            const c = rgba(getComputedStyle(e).backgroundColor);
            if (c[3] > 0) layers.push(c);
            if (c[3] >= 1) break;
        }
        return layers.reduceRight((under, top) => over(top, under), [255, 255, 255]);
    };
    const pairs = new Map();
    for (const el of document.querySelectorAll('body, body *')) {
        const own = [...el.childNodes].some((n) => n.nodeType === 3 && n.data.trim());
        const style = getComputedStyle(el);
        if (!own || style.visibility === 'hidden' || style.display === 'none') continue;
        const bg = background(el);
        const fg = over(rgba(style.color), bg);
        const key = `${fg.map(Math.round)} on ${bg.map(Math.round)}`;
        if (!pairs.has(key)) pairs.set(key, { fg, bg, where: el.localName + (el.id ? '#' + el.id : '') });
    }
    return [...pairs.entries()].map(([key, p]) => ({ key, ...p }));
}

export function contrast(fg, bg) {
    const lum = (c) => {
        const [r, g, b] = c.map((v) => v / 255).map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [hi, lo] = [lum(fg), lum(bg)].sort((a, b) => b - a);
    return (hi + 0.05) / (lo + 0.05);
}

// What every page declares: its language, the phone's viewport, noindex.
function head() {
    const meta = (name) => document.querySelector(`meta[name="${name}"]`)?.content ?? null;
    return { lang: document.documentElement.lang, viewport: meta('viewport'), robots: meta('robots'),
        charset: document.characterSet, doctype: document.doctype?.name ?? null };
}

function layout() {
    const small = [];
    for (const el of document.querySelectorAll('body, body *')) {
        const own = [...el.childNodes].some((n) => n.nodeType === 3 && n.data.trim());
        const size = parseFloat(getComputedStyle(el).fontSize);
        if (own && el.getClientRects().length && size < 14) small.push(`${el.localName} ${size}px`);
    }
    return { width: document.documentElement.scrollWidth, inner: window.innerWidth, small };
}

// The page kinds: [name, how to reach it].
export function pageKinds(cardPath, dirPath) {
    return [
        ['index', (v) => v.goto('index.html')],
        ['search', (v) => byAddress(v, [['age', '20-40']])],
        ['names', (v) => v.goto('names/1.html')],
        ['dirs', (v) => v.goto('dirs.html')],
        ['listing', (v) => v.goto(dirPath)],
        ['card', (v) => v.goto(cardPath)],
    ];
}

export async function checkLook(t, visit, kinds, shots, { axe = true } = {}) {
    const page = visit.page;
    for (const [viewport, narrow] of [[{ width: 1280, height: 900 }, false], [{ width: 360, height: 740 }, true]]) {
        await page.setViewportSize(viewport);
        for (const [kind, reach] of kinds) {
            await reach(visit);
            const at = `${kind} at ${viewport.width}`;
            const declared = await page.evaluate(head);
            t.expect(JSON.stringify(declared) === JSON.stringify({ lang: 'en',
                viewport: 'width=device-width, initial-scale=1', robots: 'noindex', charset: 'UTF-8', doctype: 'html' }),
                `${at}: lang, viewport, noindex, charset, doctype`, declared);
            if (shots) await page.screenshot({ path: join(shots, `${kind}-${viewport.width}.png`), fullPage: true });
            for (const p of await page.evaluate(colourPairs)) {
                const ratio = contrast(p.fg, p.bg);
                t.expect(ratio >= 4.5, `${at}: contrast of ${p.key} (${p.where})`, ratio.toFixed(2));
            }
            if (narrow) {
                const l = await page.evaluate(layout);
                t.expect(l.width <= l.inner, `${at}: no sideways scrolling`, l);
                t.expect(l.small.length === 0, `${at}: no text under 14 px`, l.small.slice(0, 5));
            } else if (axe) {
                await page.addScriptTag({ path: axePath });
                const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
                const bad = result.violations.filter((v) => ['serious', 'critical'].includes(v.impact));
                t.expect(bad.length === 0, `${at}: axe-core serious or critical`,
                    bad.map((v) => `${v.id}: ${v.nodes[0]?.target}`));
            }
        }
    }
}
