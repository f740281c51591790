// SPDX-License-Identifier: MIT
// The browser build's figures, measured in headless chromium on this machine from 127.0.0.1:
//   first picture after navigation, cold (fresh profile) and warm (a reload), each the median of 3;
//   a 30 s session at the phone viewport (390 x 844, pixel ratio 3, touch): the engine's work per frame
//   and the page's animation-frame intervals;
//   the bytes the page loads, compressed as the server sends them, file by file.
// Usage: node bench/web/figures.mjs [--out FILE]   (after ./check web or ./play web has built the site)
import {writeFileSync, readdirSync} from 'node:fs';
import {request} from 'node:http';
import {join} from 'node:path';
import {SITE, PHONE, serveSite, launchBrowser, nativeSave, putSavedFiles, waitFor, state, sleep} from '../../tests/web/support.mjs';

const out = process.argv.includes('--out') ? process.argv[process.argv.indexOf('--out') + 1] : null;
const lines = [];
const say = (line) => {
    lines.push(line);
    console.log(line);
};
const median = (v) => {
    const s = [...v].sort((a, b) => a - b);
    return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN;
};
const quantile = (v, q) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(q * v.length))];
const ms = (v) => `${v.toFixed(1)} ms`;

const served = await serveSite();

// ---- First picture ----------------------------------------------------------------------------------
const cold = [], warm = [];
for (let i = 0; i < 3; i++) {
    const browser = await launchBrowser();
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    await page.goto(served.url);
    cold.push(await page.evaluate(() => window.tinbounce.ready));
    // The service worker has the site once it is active; then the warm visit.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await sleep(500);
    await page.reload();
    warm.push(await page.evaluate(() => window.tinbounce.ready));
    await browser.close();
}
say(`first picture, cold cache: median ${ms(median(cold))} (${cold.map(ms).join(', ')})`);
say(`first picture, warm (reload): median ${ms(median(warm))} (${warm.map(ms).join(', ')})`);

// ---- A 30 s session -----------------------------------------------------------------------------------
{
    const browser = await launchBrowser();
    await putSavedFiles(browser, served.url, {'prefs.json': nativeSave('click privacy_accept\nclick privacy_ok\nwait 1\npref Hit 200\n', ['--privacy'])});
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    await page.goto(served.url);
    await page.evaluate(() => window.tinbounce.ready);
    await waitFor(async () => (await state(page)).shown, 60000, 'the game scene');
    const first = await page.evaluate(() => window.tinbounce.frames());
    const startAt = Date.now();
    let holds = 0;
    // Holds of 0.5 to 3.5 s in the middle of the field, a short pause between, for 30 s.
    while (Date.now() - startAt < 30000) {
        const touch = await page.touchscreen.touchStart(PHONE.width / 2, PHONE.height * 0.6);
        await sleep(500 + Math.random() * 3000);
        await touch.end();
        holds++;
        await sleep(800);
    }
    const all = await page.evaluate(() => window.tinbounce.frames());
    const work = all.work.slice(first.work.length);
    const times = all.animation.slice(first.animation.length);
    const intervals = times.slice(1).map((t, i) => t - times[i]);
    const gameTime = (await state(page)).time;
    say(`30 s session at ${PHONE.width}x${PHONE.height} DPR ${PHONE.deviceScaleFactor} (${holds} holds): ${work.length} frames, ` +
        `engine work per frame median ${ms(median(work))}, 95% ${ms(quantile(work, 0.95))}, max ${ms(Math.max(...work))}; ` +
        `frames over 33 ms: ${work.filter((w) => w > 33).length}`);
    say(`  animation frames: ${times.length}, interval median ${ms(median(intervals))}, max ${ms(Math.max(...intervals))}; ` +
        `game time at the end ${gameTime.toFixed(1)} s`);
    await browser.close();
}

// ---- Bytes ------------------------------------------------------------------------------------------
function fetchSize(path) {
    return new Promise((resolve, reject) => {
        request(served.url + path, {headers: {'accept-encoding': 'gzip'}}, (response) => {
            let n = 0;
            response.on('data', (chunk) => (n += chunk.length));
            response.on('end', () => resolve({n, encoding: response.headers['content-encoding'] || 'identity'}));
        }).on('error', reject).end();
    });
}
let total = 0;
say('bytes served (gzip where it is smaller), file by file:');
for (const name of readdirSync(SITE).sort()) {
    const {n, encoding} = await fetchSize(name);
    total += n;
    say(`  ${name.padEnd(22)} ${String(n).padStart(9)} bytes (${encoding})`);
}
say(`  total ${total} bytes = ${(total / (1 << 20)).toFixed(2)} MiB`);
served.server.close();
if (out) writeFileSync(out, lines.join('\n') + '\n');
