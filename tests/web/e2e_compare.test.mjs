// SPDX-License-Identifier: MIT
// Every driver script in tests/e2e gives in the page (window.tinbounce.run) byte for byte what the native
// program gives: standard output, standard error, exit status, and the files it saves.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {readdirSync, readFileSync, rmSync, mkdirSync, writeFileSync, statSync} from 'node:fs';
import {join} from 'node:path';
import {ROOT, NATIVE, ARTEFACTS, serveSite, launchBrowser, openGame} from './support.mjs';

const E2E = join(ROOT, 'tests/e2e');
// The flags each script's own test runs it with; every script also gets a fresh data folder, at the same
// path on both sides (paths can show in the output).
const FLAGS = {
    'bottle_landing.tbs': ['--scene', 'bottle'],
    'bottle_miss.tbs': ['--scene', 'bottle'],
    'runner_strike.tbs': ['--scene', 'runner'],
    'runner_headshot.tbs': ['--scene', 'runner'],
    'runner_escape.tbs': ['--scene', 'runner'],
    'consent.tbs': ['--privacy'],
};
const scripts = readdirSync(E2E).filter((name) => name.endsWith('.tbs')).sort();

let served, browser, page;
before(async () => {
    served = await serveSite();
    browser = await launchBrowser();
    page = await openGame(browser, served.url, {viewport: {width: 400, height: 700}});
});
after(async () => {
    await browser?.close();
    served?.server.close();
});

// The files under `root`, by path below it, as base64.
function readFolder(root, prefix = '') {
    const files = {};
    let names = [];
    try {
        names = readdirSync(root).sort();
    } catch (e) {
        return files;
    }
    for (const name of names) {
        const path = join(root, name);
        if (statSync(path).isDirectory()) Object.assign(files, readFolder(path, prefix + name + '/'));
        else files[prefix + name] = readFileSync(path).toString('base64');
    }
    return files;
}

function runNative(name, args) {
    const dataDir = `/tmp/tinbounce-web-e2e/${name}`;
    rmSync(dataDir, {recursive: true, force: true});
    const run = spawnSync(NATIVE, ['--headless', '--script', join(E2E, name), '--data-dir', dataDir, ...args], {
        env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'},
        cwd: '/tmp', maxBuffer: 64 << 20,
    });
    assert.equal(run.error, undefined, `${NATIVE} did not run: ${run.error}`);
    return {exit: run.status, out: run.stdout.toString('utf8'), err: run.stderr.toString('utf8'), dataDir,
            files: readFolder(dataDir)};
}

const summary = [];
after(() => {
    mkdirSync(ARTEFACTS, {recursive: true});
    writeFileSync(join(ARTEFACTS, 'e2e-comparison.txt'), summary.join('\n') + '\n');
    console.log(summary.join('\n'));
});

for (const name of scripts) {
    test(`${name} gives the native output byte for byte`, async () => {
        const args = FLAGS[name] || [];
        const native = runNative(name, args);
        assert.ok(native.out.length > 0 || Object.keys(native.files).length > 0, `${name} did nothing natively`);
        const text = readFileSync(join(E2E, name), 'utf8');
        const web = await page.evaluate(async (script, dataDir, flags) => {
            const out = await window.tinbounce.run(script, {seed: 1, screen: '1080x1920', args: ['--data-dir', dataDir, ...flags]});
            return {...window.tinbounce.lastRun, resolved: out};
        }, text, native.dataDir, args);
        assert.equal(web.resolved, web.out, 'run() resolves with the output');
        const sameFiles = JSON.stringify(web.files) === JSON.stringify(native.files);
        const same = web.out === native.out && web.err === native.err && web.exit === native.exit && sameFiles;
        summary.push(`${same ? 'identical' : 'DIFFERENT'}  ${name}  (${Buffer.byteLength(native.out)} bytes out, ` +
                     `exit ${native.exit}, ${Object.keys(native.files).length} files saved)`);
        assert.equal(web.exit, native.exit, 'exit status');
        assert.equal(web.err, native.err, 'standard error');
        assert.equal(web.out, native.out, 'standard output');
        assert.deepEqual(Object.keys(web.files), Object.keys(native.files), 'the files saved');
        for (const file of Object.keys(native.files)) assert.equal(web.files[file], native.files[file], `${file} byte for byte`);
    });
}

test('the seed and the screen size reach a script run', async () => {
    const script = 'press\nwait 1.5\nrelease\nwait 0.5\ndump\n';
    const outputs = [];
    for (const [seed, screen] of [[7, '720x1280'], [1, '1080x1920']]) {
        const run = spawnSync(NATIVE, ['--headless', '--script', '-', '--seed', String(seed), '--screen', screen],
            {input: script, env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}});
        const web = await page.evaluate((s, seed, screen) => window.tinbounce.run(s, {seed, screen}), script, seed, screen);
        assert.equal(web, run.stdout.toString('utf8'), `seed ${seed}, screen ${screen}`);
        outputs.push(web);
    }
    assert.notEqual(outputs[0], outputs[1], 'another seed and screen give another flight');
});
