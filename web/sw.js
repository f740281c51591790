// SPDX-License-Identifier: MIT
// The offline copy: every file of the site is kept at the first visit. Pages ask the network first, so a
// new build reaches players at once, and fall back to the copy when the network fails or is slow.
'use strict';
const CACHE = 'tinbounce-v1';
const SITE = ['./', 'index.html', 'page.js', 'tinbounce.js', 'tinbounce.wasm', 'tinbounce.data',
              'manifest.webmanifest', 'icon.svg'];
const NETWORK_WAIT_MS = 4000;

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SITE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    const url = new URL(request.url);
    // Only the site's own files: the game's other requests (offers, links) behave as the network does.
    if (request.method !== 'GET' || url.origin !== self.location.origin) return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        const network = fetch(request).then((response) => {
            if (response.ok) cache.put(request, response.clone());
            return response;
        });
        const late = new Promise((resolve) => setTimeout(resolve, NETWORK_WAIT_MS, null));
        try {
            const answer = await Promise.race([network, late]);
            if (answer) return answer;
        } catch (e) {
            // Offline: the copy below.
        }
        const copy = await cache.match(request, {ignoreSearch: true});
        return copy || network;
    })());
});
