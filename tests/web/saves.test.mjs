// SPDX-License-Identifier: MIT
// The saved game in the browser: a reload at any moment never loses a save that reported done, a damaged
// save is set aside and the backup used, and without IndexedDB or with its quota full the game plays on,
// says so, and loses nothing it had.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {serveSite, launchBrowser, waitFor, nativeSave, putSavedFiles, readSavedFiles, state, waitGameTime,
        sleep} from './support.mjs';

// The phone's screen at a pixel ratio of 1: the same game, drawn quicker, for the many starts below.
const VIEWPORT = {width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true};
// A player past the consent, at level 3 with 55 coins.
const consented = () => nativeSave('click privacy_accept\nclick privacy_ok\nwait 1\npref Level 3\npref Hit 55\n', ['--privacy']);

let served, browser;
before(async () => {
    served = await serveSite();
    browser = await launchBrowser();
});
after(async () => {
    await browser?.close();
    served?.server.close();
});

async function startedGame(page) {
    await page.evaluate(() => window.tinbounce.ready);
    await waitFor(async () => (await state(page)).shown, 60000, 'the game scene');
    return waitGameTime(page, 0.3);
}

async function shownText(page, id) {
    return page.evaluate((which) => {
        const box = document.getElementById(which);
        return box.hidden ? '' : box.textContent;
    }, id);
}

test('a reload at any moment while saving never loses a save that was done', async () => {
    await putSavedFiles(browser, served.url, {'prefs.json': consented()});
    const page = await browser.newPage();
    await page.setViewport(VIEWPORT);
    const problems = [];
    page.on('pageerror', (e) => problems.push(String(e)));
    await page.goto(served.url);
    let s = await startedGame(page);
    assert.equal(s.level, 3);
    let done = 0, cut = 0;
    for (let cycle = 0; cycle < 50; ++cycle) {
        const muted = s.muted;
        const before = await page.evaluate(() => window.tinbounce.saves().flushes);
        // M turns the sound off or on, and the game saves that at once.
        await page.keyboard.press('m');
        await sleep(Math.random() * 120);
        const saved = (await page.evaluate(() => window.tinbounce.saves().flushes)) > before;
        if (saved) done++;
        else cut++;
        await page.reload();
        s = await startedGame(page);
        assert.equal(await shownText(page, 'message'), '', `cycle ${cycle}: the game starts`);
        if (saved) assert.equal(s.muted, !muted, `cycle ${cycle}: the save that was done is kept`);
        else assert.ok(s.muted === muted || s.muted === !muted);
        assert.equal(s.level, 3, `cycle ${cycle}: the level`);
        assert.equal(s.coins, 55, `cycle ${cycle}: the coins`);
    }
    console.log(`reloads: ${done} after the save was done, ${cut} while it could still be in flight`);
    assert.deepEqual(problems, []);
    await page.close();
});

test('a damaged save is set aside and the backup loaded', async () => {
    const good = nativeSave('click privacy_accept\nclick privacy_ok\nwait 1\npref Level 4\n', ['--privacy']);
    const damaged = Buffer.concat([good.subarray(0, good.length - 40), Buffer.from('\u0000\u0000 torn write')]);
    await putSavedFiles(browser, served.url, {'prefs.json': damaged, 'prefs.json.bak': good});
    const page = await browser.newPage();
    await page.setViewport(VIEWPORT);
    await page.goto(served.url);
    const s = await startedGame(page);
    assert.equal(s.level, 4, 'the backup is loaded');
    await waitFor(() => page.evaluate(() => window.tinbounce.saves().flushes > 0), 30000, 'the repair to be saved');
    await page.close();
    const files = await readSavedFiles(browser, served.url);
    const aside = Object.keys(files).filter((name) => name.startsWith('prefs.json.damaged'));
    assert.equal(aside.length, 1, `set aside: ${Object.keys(files)}`);
    assert.ok(files[aside[0]].equals(damaged), 'the damaged file is kept as it was');
    assert.ok(files['prefs.json'].equals(good), 'the main file is the backup again');
});

test('without IndexedDB the game plays on and says progress is not kept', async () => {
    const page = await browser.newPage();
    await page.setViewport(VIEWPORT);
    await page.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', {value: undefined}));
    await page.goto(served.url);
    const s = await startedGame(page);
    assert.match(await shownText(page, 'notice'), /does not keep saved games/);
    assert.equal((await page.evaluate(() => window.tinbounce.saves())).available, false);
    await page.keyboard.press('m');
    const later = await waitGameTime(page, 0.3);
    assert.equal(later.muted, !s.muted, 'the game still answers the player');
    await page.close();
});

test('with the quota full a save fails visibly and what was saved stays', async () => {
    const fixture = consented();
    await putSavedFiles(browser, served.url, {'prefs.json': fixture});
    const page = await browser.newPage();
    await page.setViewport(VIEWPORT);
    // Every write IndexedDB is asked for from here on finds the quota used up.
    await page.evaluateOnNewDocument(() => {
        IDBObjectStore.prototype.put = function () {
            throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
    });
    await page.goto(served.url);
    const s = await startedGame(page);
    await page.keyboard.press('m');
    await waitFor(async () => /storage for this site is full/.test(await shownText(page, 'notice')), 30000, 'the notice');
    const later = await waitGameTime(page, 0.3);
    assert.equal(later.muted, !s.muted, 'the game plays on with the change');
    assert.equal(later.level, 3);
    await page.close();
    const files = await readSavedFiles(browser, served.url);
    assert.ok(files['prefs.json'].equals(fixture), 'the last good save is untouched');
});
