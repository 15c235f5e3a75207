// The page offline: its service worker (service-worker.js, written by the
// build) keeps every file of the site's build and serves them from there,
// so that the page starts with the network gone.
//
// A new build is found by the browser when the page loads (its worker's
// file differs) and is installed beside the old one; once this page has all
// it needs, the new worker is told to take over at once, and a page that
// has not started a game yet is loaded again, from the new build whole. A
// page with a game under way goes on with the build it has; the next load
// is the new one's. Either way no page runs files of two builds.

// keepOffline registers the worker; `idle()` tells whether the page may be
// loaded again without the person noticing.
export function keepOffline(idle) {
    if (!('serviceWorker' in navigator)) return;
    const container = navigator.serviceWorker;
    const updating = container.controller !== null;  // a worker served this page: a new one is an update
    container.addEventListener('controllerchange', () => {
        if (updating && idle()) location.reload();
    }, { once: true });
    container.register('service-worker.js').then((registration) => {
        const takeOver = (worker) => worker.postMessage('take-over');
        if (registration.waiting) takeOver(registration.waiting);
        registration.addEventListener('updatefound', () => {
            const worker = registration.installing;
            worker.addEventListener('statechange', () => {
                if (worker.state === 'installed') takeOver(worker);
            });
        });
    }, (error) => console.warn(`Torvel: no offline play: ${error.message}`));
}
