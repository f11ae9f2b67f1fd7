// Headless chromium over its DevTools protocol, and a page that watches what
// the site does: every request, dialog and console message, and after each
// load whether injected code ran or anything was stored.
import { spawn } from 'node:child_process';
import { chromium } from 'playwright-core';
import { chromiumPath } from './chromium_path.mjs';

export function launch() {
    return chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
}

// python3 -m http.server on a free loopback port, serving root.
export async function startServer(root) {
    const child = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', root, '0'],
        { stdio: ['ignore', 'pipe', 'ignore'] });
    const port = await new Promise((resolve, reject) => {
        let out = '';
        child.stdout.on('data', (d) => {
            out += d;
            const m = /port (\d+)/.exec(out);
            if (m) resolve(Number(m[1]));
        });
        child.on('exit', (code) => reject(new Error(`http.server ended: ${code}`)));
    });
    return { url: `http://127.0.0.1:${port}/`, stop: () => child.kill() };
}

// What a page may not do; checked after every load.
function pageOffences() {
    const found = [];
    if (window.__eqlsPwned !== undefined) found.push('the canary global was set');
    for (const el of document.querySelectorAll('*')) {
        for (const a of el.attributes) {
            if (/^on/i.test(a.name)) found.push(`<${el.localName} ${a.name}>`);
            if (/^(href|src|action|formaction)$/i.test(a.name) && /^\s*javascript:/i.test(a.value))
                found.push(`<${el.localName} ${a.name}="${a.value}">`);
        }
    }
    const stored = (name) => {
        try {
            return window[name].length;
        } catch {
            return 0;
        }
    };
    if (document.cookie !== '') found.push(`cookie ${document.cookie}`);
    if (stored('localStorage')) found.push('localStorage entry');
    if (stored('sessionStorage')) found.push('sessionStorage entry');
    return found;
}

// One browser context on one site: base is the site's folder as a URL. A
// request may reach the site's folder (file://) or its origin (http).
export class Visit {
    static async open(browser, base, viewport = { width: 1280, height: 900 }) {
        const v = new Visit();
        v.base = base;
        v.offences = [];
        v.context = await browser.newContext({ viewport });
        const allowed = base.startsWith('file:') ? base : new URL(base).origin + '/';
        v.context.on('request', (r) => {
            if (!r.url().startsWith(allowed)) v.offences.push(`request outside the site: ${r.url()}`);
        });
        v.page = await v.context.newPage();
        v.page.on('dialog', (d) => {
            v.offences.push(`dialog: ${d.message()}`);
            d.dismiss().catch(() => {});
        });
        // The browser's own favicon request is not the page's; any other
        // console message is (the site itself logs nothing).
        v.page.on('console', (m) => {
            if (!m.location().url.endsWith('/favicon.ico')) v.offences.push(`console: ${m.text()}`);
        });
        v.page.on('pageerror', (e) => v.offences.push(`page error: ${e.message}`));
        return v;
    }
    // Loads a page of the site (a path relative to its folder, or a full URL).
    async goto(path) {
        const url = /^[a-z]+:/.test(path) ? path : this.base + path;
        const response = await this.page.goto(url, { waitUntil: 'load' });
        if (response && !response.ok()) throw new Error(`${url}: status ${response.status()}`);
        await this.settle();
        return this.page;
    }
    async settle() {
        const at = this.page.url();
        for (const o of await this.page.evaluate(pageOffences)) this.offences.push(`${at}: ${o}`);
    }
    // The pages' own storage in IndexedDB and the context's cookies.
    async storedAnything() {
        const dbs = await this.page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name));
        const cookies = await this.context.cookies();
        return [...dbs.map((d) => `IndexedDB ${d}`), ...cookies.map((c) => `cookie ${c.name}`)];
    }
    async close() {
        this.offences.push(...(await this.storedAnything()));
        await this.context.close();
        return this.offences;
    }
}
