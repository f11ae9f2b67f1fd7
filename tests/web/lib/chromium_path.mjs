// Where the browser is: apart from the module that drives it, so that a run
// can tell it is missing before the driver's package is loaded.
export const chromiumPath = process.env.EQLS_CHROMIUM || '/usr/bin/chromium';
