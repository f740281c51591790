// SPDX-License-Identifier: MIT
// What the browser tests share: Debian's chromium, headless, with a fresh profile per launch, and the
// built site served from 127.0.0.1 on a free port.
import {mkdtempSync, rmSync, existsSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, dirname} from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';
import {startServer} from '../../web/serve.mjs';

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = process.env.TB_WEB_SITE || join(ROOT, 'build/web');
export const NATIVE = process.env.TB_NATIVE || join(ROOT, 'build/dev/tinbounce');
export const ARTEFACTS = process.env.TB_WEB_ARTEFACTS || join(ROOT, 'build/web-test');

const CHROMIUM = process.env.TB_CHROMIUM || '/usr/bin/chromium';

export async function serveSite() {
    if (!existsSync(join(SITE, 'index.html'))) throw new Error(`no site in ${SITE}: build the web preset first`);
    const server = await startServer({port: 0, host: '127.0.0.1', root: SITE});
    return {server, url: `http://127.0.0.1:${server.address().port}/`};
}

export async function launchBrowser() {
    const profile = mkdtempSync(join(tmpdir(), 'tinbounce-chromium-'));
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({executablePath: CHROMIUM, headless: true, userDataDir: profile, args});
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        rmSync(profile, {recursive: true, force: true});
    };
    return browser;
}

// A page at the phone viewport: 390 x 844 points at a pixel ratio of 3, with touch.
export const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// Opens the game and waits for its first picture; the page's errors end up in `problems`.
export async function openGame(browser, url, {viewport = PHONE, problems = []} = {}) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    page.on('pageerror', (e) => problems.push(String(e)));
    await page.goto(url);
    await page.evaluate(() => window.tinbounce.ready);
    return page;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `test` (an async function) until it returns a truthy value or `ms` pass.
export async function waitFor(test, ms, what) {
    const end = Date.now() + ms;
    for (;;) {
        const value = await test();
        if (value) return value;
        if (Date.now() > end) throw new Error(`timed out after ${ms} ms waiting for ${what}`);
        await sleep(50);
    }
}
