// SPDX-License-Identifier: MIT
// A page that cannot load the game says so instead of staying blank; a second visit plays offline.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {serveSite, launchBrowser, waitFor, state} from './support.mjs';

let served, browser;
before(async () => {
    served = await serveSite();
    browser = await launchBrowser();
});
after(async () => {
    await browser?.close();
    served?.server.close();
});

// The page with one of its files answered by `answer` (a puppeteer request's respond/abort).
async function pageWith(file, answer) {
    const page = await browser.newPage();
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        if (new URL(request.url()).pathname.endsWith('/' + file)) answer(request);
        else request.continue();
    });
    await page.goto(served.url + '?nosw');
    return page;
}

async function message(page) {
    return waitFor(() => page.evaluate(() => {
        const box = document.getElementById('message');
        return box.hidden ? null : {text: box.textContent, canvasHidden: document.getElementById('canvas').hidden};
    }), 20000, 'a message in the page');
}

for (const [what, file, answer, expected] of [
    ['the packaged assets are missing', 'tinbounce.data', (r) => r.respond({status: 404, body: 'not found'}),
     /could not load its pictures and sounds.*HTTP 404/s],
    ['the program is missing', 'tinbounce.wasm', (r) => r.respond({status: 404, body: 'not found'}),
     /could not load its program.*HTTP 404/s],
    ['the program is damaged', 'tinbounce.wasm', (r) => r.respond({status: 200, contentType: 'application/wasm',
                                                                  body: Buffer.from('not a program')}),
     /could not load its program/],
    ['the network fails', 'tinbounce.wasm', (r) => r.abort('internetdisconnected'), /could not load its program/],
    ['the loader script is missing', 'tinbounce.js', (r) => r.respond({status: 404, body: 'not found'}),
     /could not load its program/],
]) {
    test(`a message, not a blank page, when ${what}`, async () => {
        const page = await pageWith(file, answer);
        const shown = await message(page);
        assert.match(shown.text, expected);
        assert.ok(shown.canvasHidden, 'the empty canvas is not left on show');
        await page.close();
    });
}

test('installable, and a second visit starts offline', async () => {
    const page = await browser.newPage();
    await page.setViewport({width: 390, height: 844});
    await page.goto(served.url);
    const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        return (await fetch(link.href)).json();
    });
    assert.equal(manifest.display, 'fullscreen');
    assert.ok(manifest.icons.length > 0 && manifest.start_url);
    await page.evaluate(() => window.tinbounce.ready);
    // The offline copy is complete once the service worker is active.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitFor(() => page.evaluate(async () => (await caches.keys()).length > 0 &&
        (await (await caches.open((await caches.keys())[0])).keys()).length >= 8), 20000, 'the offline copy');
    await page.setOfflineMode(true);
    await page.reload();
    await page.evaluate(() => window.tinbounce.ready);
    await waitFor(async () => (await state(page)).shown, 60000, 'the game scene offline');
    const offline = await state(page);
    assert.equal(offline.online, false, 'the game sees no network');
    await page.setOfflineMode(false);
    await page.close();
});
