// SPDX-License-Identifier: MIT
// The browser's services as a player meets them: the share button hands the picture to the share sheet
// or downloads it, and a promoted game's tap opens its store page in a new tab without a link back.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {PHONE, serveSite, launchBrowser, waitFor, nativeSave, putSavedFiles, state, waitGameTime} from './support.mjs';

const SCREEN = `${PHONE.width * PHONE.deviceScaleFactor}x${PHONE.height * PHONE.deviceScaleFactor}`;
let served, browser, page;

before(async () => {
    served = await serveSite();
    browser = await launchBrowser();
    await putSavedFiles(browser, served.url, {
        'prefs.json': nativeSave('click privacy_accept\nclick privacy_ok\nwait 1\n', ['--privacy'])});
    page = await browser.newPage();
    await page.setViewport(PHONE);
    // What leaves the page: new tabs, share sheets and downloads, kept instead of done.
    await page.evaluateOnNewDocument(() => {
        window.left = [];
        window.open = (...args) => {
            window.left.push({open: args});
            return null;
        };
        navigator.share = undefined;
        navigator.canShare = undefined;
        const click = HTMLAnchorElement.prototype.click;
        HTMLAnchorElement.prototype.click = function () {
            if (this.download) {
                const link = this;
                fetch(link.href).then((r) => r.arrayBuffer()).then((b) => window.left.push({download: link.download, bytes: b.byteLength}));
                return;
            }
            return click.call(this);
        };
    });
    await page.goto(served.url);
    await page.evaluate(() => window.tinbounce.ready);
    await waitFor(async () => (await state(page)).shown, 60000, 'the game scene');
    await waitGameTime(page, 0.5);
});
after(async () => {
    await browser?.close();
    served?.server.close();
});

async function tap(script, name) {
    const out = await page.evaluate((s, screen) => window.tinbounce.run(s, {screen}), `${script}where ${name}\n`, SCREEN);
    const at = JSON.parse(out.trim().split('\n').pop());
    assert.ok(at.found, `${name} is on the screen`);
    await page.touchscreen.tap((at.x + at.w / 2) / PHONE.deviceScaleFactor, (at.y + at.h / 2) / PHONE.deviceScaleFactor);
}

test('the share button downloads the picture where the browser cannot share files', async () => {
    await tap('', 'btn_share');
    const left = await waitFor(() => page.evaluate(() => window.left.find((l) => l.download)), 30000, 'a download');
    assert.match(left.download, /\.png$/);
    assert.ok(left.bytes > 1000, `a picture (${left.bytes} bytes)`);
});

test('a promoted game not installed opens its store page in a new tab, without opener', async () => {
    await tap('', 'btn_promo');
    await waitGameTime(page, 1);
    await tap('click btn_promo\nwait 1\n', 'promo_game_0');
    const left = await waitFor(() => page.evaluate(() => window.left.find((l) => l.open)), 30000, 'a new tab');
    const [url, target, features] = left.open;
    assert.match(url, /^https?:\/\//);
    assert.equal(target, '_blank');
    assert.match(features, /noopener/);
});
