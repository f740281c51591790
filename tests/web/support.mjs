// SPDX-License-Identifier: MIT
// What the browser tests share: Debian's chromium, headless, with a fresh profile per launch, and the
// built site served from 127.0.0.1 on a free port.
import {mkdtempSync, rmSync, existsSync, readFileSync} from 'node:fs';
import {spawnSync} from 'node:child_process';
import assert from 'node:assert/strict';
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

// A saved game the native program writes: `steps` run on a fresh one (with `args` on its command line).
export function nativeSave(steps, args = []) {
    const dir = `/tmp/tinbounce-web-save-${process.pid}`;
    rmSync(dir, {recursive: true, force: true});
    const run = spawnSync(NATIVE, ['--headless', '--data-dir', dir, '--script', '-', ...args], {input: steps,
        env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}});
    assert.equal(run.status, 0, run.stderr.toString());
    const file = readFileSync(join(dir, 'prefs.json'));
    rmSync(dir, {recursive: true, force: true});
    return file;
}

// Puts files into the site's saved-game folder in IndexedDB, through the program's own file system, from
// a page of the site that does not run the game. `files` maps names in the folder to their bytes.
export async function putSavedFiles(browser, url, files) {
    const page = await browser.newPage();
    // Any same-origin page but the game's: the server's plain "not found" will do.
    await page.goto(url + 'no-game-here');
    await page.addScriptTag({url: url + 'tinbounce.js'});
    await page.evaluate(async (entries) => {
        const m = await createTinbounce({canvas: document.createElement('canvas'), locateFile: (p) => p});
        const sync = (populate) => new Promise((resolve, reject) => m.FS.syncfs(populate, (e) => (e ? reject(e) : resolve())));
        m.FS.mkdir('/tinbounce');
        m.FS.mount(m.FS.filesystems.IDBFS, {}, '/tinbounce');
        await sync(true);
        for (const [name, bytes] of entries) m.FS.writeFile('/tinbounce/' + name, new Uint8Array(bytes));
        await sync(false);
    }, Object.entries(files).map(([name, bytes]) => [name, [...bytes]]));
    await page.close();
}

// The files of the site's saved-game folder in IndexedDB, by name, as read by a program of the site's own
// (from a page that does not run the game).
export async function readSavedFiles(browser, url) {
    const page = await browser.newPage();
    await page.goto(url + 'no-game-here');
    await page.addScriptTag({url: url + 'tinbounce.js'});
    const files = await page.evaluate(async () => {
        const m = await createTinbounce({canvas: document.createElement('canvas'), locateFile: (p) => p});
        m.FS.mkdir('/tinbounce');
        m.FS.mount(m.FS.filesystems.IDBFS, {}, '/tinbounce');
        await new Promise((resolve, reject) => m.FS.syncfs(true, (e) => (e ? reject(e) : resolve())));
        const out = {};
        for (const name of m.FS.readdir('/tinbounce')) {
            const path = '/tinbounce/' + name;
            if (name !== '.' && name !== '..' && m.FS.isFile(m.FS.stat(path).mode)) out[name] = [...m.FS.readFile(path)];
        }
        return out;
    });
    await page.close();
    return Object.fromEntries(Object.entries(files).map(([name, bytes]) => [name, Buffer.from(bytes)]));
}

export async function state(page) {
    return JSON.parse(await page.evaluate(() => window.tinbounce.state()));
}

// The game counts its own time (1/60 s a frame, as the driver does): under a software renderer in a busy
// machine's headless browser a frame can take longer than that, so waits and holds count game time.
export async function waitGameTime(page, seconds) {
    const start = (await state(page)).time;
    return waitFor(async () => {
        const now = await state(page);
        return now.time - start >= seconds ? now : null;
    }, 120000, `${seconds} s of game time`);
}

