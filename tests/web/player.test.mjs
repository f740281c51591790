// SPDX-License-Identifier: MIT
// A player on a phone (390 x 844 points, pixel ratio 3, touch): taps through the consent, holds 3.2 s and
// scores on level 1, opens the shop and buys a kicker; a reload keeps level 2 and the purchase. A
// screenshot of each step is kept (build/web-test/) and its pixels looked at.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {mkdirSync} from 'node:fs';
import {join} from 'node:path';
import {ARTEFACTS, PHONE, serveSite, launchBrowser, openGame, waitFor, nativeSave, putSavedFiles, state,
        waitGameTime} from './support.mjs';
import {decodePng, colourSummary, changedShare} from './png.mjs';

const SCREEN = `${PHONE.width * PHONE.deviceScaleFactor}x${PHONE.height * PHONE.deviceScaleFactor}`;

let served, browser;
before(async () => {
    served = await serveSite();
    browser = await launchBrowser();
    mkdirSync(ARTEFACTS, {recursive: true});
});
after(async () => {
    await browser?.close();
    served?.server.close();
});

// Where the middle of an element of the game is on the page, in CSS points: the driver's `where` at the
// phone's screen size, in a script run of the page.
async function locate(page, name, {script = '', args = []} = {}) {
    const out = await page.evaluate((s, a, screen) => window.tinbounce.run(s, {screen, args: a}),
        `${script}where ${name}\n`, args, SCREEN);
    const line = JSON.parse(out.trim().split('\n').pop());
    assert.ok(line.found, `${name} is on the screen`);
    return {x: (line.x + line.w / 2) / PHONE.deviceScaleFactor, y: (line.y + line.h / 2) / PHONE.deviceScaleFactor};
}

async function shot(page, name) {
    const png = await page.screenshot({path: join(ARTEFACTS, `phone-${name}.png`)});
    return decodePng(Buffer.from(png));
}

function assertDrawn(picture, what) {
    const {colours, commonest} = colourSummary(picture);
    assert.ok(colours >= 12 && commonest < 0.9, `${what}: drawn, not blank (${colours} colours, ${Math.round(commonest * 100)}% one colour)`);
}

test('a player on a phone plays, buys a kicker, and a reload keeps both', async () => {
    // A player with 100 coins to spend, and no consent given yet.
    await putSavedFiles(browser, served.url, {'prefs.json': nativeSave('pref Hit 100\n')});
    const problems = [];
    const page = await openGame(browser, served.url, {problems});
    assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [1170, 2532], 'the canvas at the pixel ratio');

    // The splash, then the consent panel before any play.
    await waitFor(async () => (await state(page)).shown, 60000, 'the game scene after the splash');
    let s = await waitGameTime(page, 0.5);
    assert.equal(s.shown.privacy, true, 'the consent panel comes first');
    await waitGameTime(page, 1);
    assertDrawn(await shot(page, 'consent'), 'the consent');
    const accept = await locate(page, 'privacy_accept', {args: ['--privacy']});
    const ok = await locate(page, 'privacy_ok', {args: ['--privacy']});
    await page.touchscreen.tap(accept.x, accept.y);
    await waitGameTime(page, 0.2);
    await page.touchscreen.tap(ok.x, ok.y);
    await waitFor(async () => !(await state(page)).shown.privacy, 60000, 'the consent panel to close');
    await waitGameTime(page, 0.5);

    // Hold 3.2 s in the middle of the field, with a second finger touching and lifting meanwhile.
    const middle = {x: PHONE.width / 2, y: PHONE.height * 0.6};
    const atRest = (await state(page)).kicker_angle;
    const hold = await page.touchscreen.touchStart(middle.x, middle.y);
    const pressed = await waitFor(async () => {
        const now = await state(page);
        return now.kicker_angle !== atRest ? now : null;
    }, 30000, 'the kicker to wind back');
    const pressedAt = pressed.time - 1 / 60;
    await waitGameTime(page, 1);
    const other = await page.touchscreen.touchStart(middle.x - 80, middle.y + 100);
    await waitGameTime(page, 0.2);
    await other.end();
    await waitFor(async () => (await state(page)).time - pressedAt >= 3.2 - 1 / 60, 120000, 'the end of the hold');
    await hold.end();
    await waitGameTime(page, 0.45);
    const flying = await state(page);
    assert.ok(flying.attempts === 1 || flying.score > 1, `one kick (${flying.attempts} attempts)`);
    const midFlight = await shot(page, 'mid-flight');
    assertDrawn(midFlight, 'mid-flight');
    s = await waitFor(async () => {
        const now = await state(page);
        return now.level === 2 ? now : null;
    }, 120000, 'the score that moves to level 2');
    await waitGameTime(page, 1);

    // The shop, and the second kicker bought.
    const shop = await locate(page, 'btn_shop');
    await page.touchscreen.tap(shop.x, shop.y);
    await waitFor(async () => (await state(page)).shown.shop, 60000, 'the shop to open');
    await waitGameTime(page, 1);
    const shopPicture = await shot(page, 'shop');
    assertDrawn(shopPicture, 'the shop');
    assert.ok(changedShare(shopPicture, midFlight) > 0.2, 'the shop covers the playfield');
    const kicker = await locate(page, 'shop_char_1', {script: 'click btn_shop\nwait 1\n'});
    const coins = (await state(page)).coins;
    const flushes = await page.evaluate(() => window.tinbounce.saves().flushes);
    await page.touchscreen.tap(kicker.x, kicker.y);
    s = await waitFor(async () => {
        const now = await state(page);
        return now.owned_chars[1] === 1 ? now : null;
    }, 60000, 'the kicker to be bought');
    assert.ok(s.coins < coins, `the kicker was paid for (${coins} -> ${s.coins})`);
    await waitFor(() => page.evaluate((n) => window.tinbounce.saves().flushes > n, flushes), 60000, 'the save');

    await page.reload();
    await page.evaluate(() => window.tinbounce.ready);
    await waitFor(async () => (await state(page)).shown, 60000, 'the game scene after the reload');
    // Its first frame has it built, the next ones started.
    const after = await waitGameTime(page, 0.5);
    assert.equal(after.level, 2, `the level is kept (after the reload: ${JSON.stringify(after).slice(0, 400)})`);
    assert.equal(after.owned_chars[1], 1, 'the purchase is kept');
    assert.equal(after.coins, s.coins, 'the coins are kept');
    assert.equal(after.shown.privacy, false, 'the consent is kept');
    assertDrawn(await shot(page, 'after-reload'), 'after the reload');
    assert.deepEqual(problems, []);
    await page.close();
});
