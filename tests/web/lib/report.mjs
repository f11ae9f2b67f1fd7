// A small reporter: named groups of checks, each failure printed with what
// was seen; the run fails when any check did.
let failures = 0;

export class Group {
    constructor(name) {
        this.name = name;
        this.checks = 0;
        this.failed = [];
    }
    expect(ok, what, seen) {
        this.checks++;
        if (!ok) this.failed.push(seen === undefined ? what : `${what}: ${JSON.stringify(seen)}`);
    }
}

// The first place two lists differ, or their lengths.
export function expectEqual(t, what, actual, expected) {
    const a = actual.map((x) => JSON.stringify(x)), e = expected.map((x) => JSON.stringify(x));
    const at = a.findIndex((x, i) => x !== e[i]);
    if (at < 0 && a.length === e.length) return t.expect(true, what);
    const i = at < 0 ? Math.min(a.length, e.length) : at;
    t.expect(false, `${what}: ${a.length} items, expected ${e.length}; at ${i} ${a[i]}, expected ${e[i]}`);
}

export async function group(name, body) {
    const t = new Group(name);
    const start = Date.now();
    try {
        await body(t);
    } catch (e) {
        t.failed.push(`stopped: ${e.stack || e}`);
    }
    const took = ((Date.now() - start) / 1000).toFixed(1);
    console.log(`${t.failed.length ? 'FAIL' : 'ok  '} ${name} (${t.checks} checks, ${took} s)`);
    for (const f of t.failed.slice(0, 20)) console.log(`       ${f}`);
    if (t.failed.length > 20) console.log(`       and ${t.failed.length - 20} more`);
    failures += t.failed.length ? 1 : 0;
}

export const failedGroups = () => failures;
