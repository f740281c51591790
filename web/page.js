// SPDX-License-Identifier: MIT
// The page around the game: loads the program once, starts the live game in the canvas with its saves
// in IndexedDB, and offers window.tinbounce to tests and tools:
//   ready          resolves (with the time from navigation, ms) once the first picture is drawn
//   state()        resolves with the live game's state, the headless driver's `dump` line
//   run(text, o)   runs a headless-driver script in a program of its own, apart from the live game and
//                  its saves; o.seed, o.screen ("WxH"), o.args (more command-line flags). Resolves with
//                  the driver's output; lastRun then holds {exit, out, err}, and with --data-dir DIR
//                  among o.args also files: what the run left there, by name (base64)
//   frames()       the work time of each frame so far (ms) and the times of the page's animation frames
'use strict';
(() => {
    const SAVE_DIR = '/tinbounce';
    const canvas = document.getElementById('canvas');
    const messageBox = document.getElementById('message');
    const noticeBox = document.getElementById('notice');

    // A problem that stops the game: said in the page, never a blank screen.
    function showMessage(text) {
        messageBox.textContent = text;
        messageBox.hidden = false;
        canvas.hidden = true;
    }
    // A problem the game plays on through.
    function showNotice(text) {
        noticeBox.textContent = text;
        noticeBox.hidden = false;
    }
    function hideNotice() {
        noticeBox.hidden = true;
    }

    function failedLoad(what, error) {
        const why = error && error.message ? error.message : String(error);
        return new Error(`The game could not load ${what} (${why}). Check the connection and reload the page.`);
    }
    async function fetchBytes(url, what) {
        let response;
        try {
            response = await fetch(url);
        } catch (e) {
            throw failedLoad(what, e);
        }
        if (!response.ok) throw failedLoad(what, new Error(`${url}: HTTP ${response.status}`));
        return response.arrayBuffer();
    }

    // The compiled program and its packaged assets, fetched once and shared by the live game and every
    // script run.
    const loaded = (async () => {
        if (typeof WebAssembly !== 'object') throw new Error('This browser cannot run the game (no WebAssembly).');
        if (typeof createTinbounce !== 'function') throw failedLoad('its program', new Error('tinbounce.js did not load'));
        const [wasm, data] = await Promise.all([
            fetchBytes('tinbounce.wasm', 'its program').then(async (bytes) => {
                try {
                    return await WebAssembly.compile(bytes);
                } catch (e) {
                    throw failedLoad('its program', e);
                }
            }),
            fetchBytes('tinbounce.data', 'its pictures and sounds'),
        ]);
        return {wasm, data};
    })();

    async function createProgram(options) {
        const {wasm, data} = await loaded;
        return createTinbounce(Object.assign({
            instantiateWasm(imports, receive) {
                WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm),
                    (e) => showMessage(failedLoad('its program', e).message));
                return {};
            },
            // Each program gets its own copy: the file system may own the bytes it is given.
            getPreloadedPackage: () => data.slice(0),
            locateFile: (path) => path,
        }, options));
    }

    // ---- Saves: the program's save folder lives in memory and is copied into IndexedDB -------------
    const saves = {
        available: true,
        flushes: 0,
        // Copies the folder into IndexedDB and resolves once the browser has committed it: 0, 1 when there
        // is no IndexedDB to write to, 2 when its quota is full. The program's save waits for this.
        flush(program) {
            if (!saves.available) return Promise.resolve(1);
            return new Promise((resolve) => {
                program.FS.syncfs(false, (error) => {
                    if (!error) {
                        saves.flushes++;
                        if (saves.failing) hideNotice();
                        saves.failing = false;
                        return resolve(0);
                    }
                    const full = error.name === 'QuotaExceededError' || /quota/i.test(String(error.message || error));
                    saves.failing = true;
                    showNotice(full
                        ? 'The browser\'s storage for this site is full: your latest progress is not saved yet. ' +
                          'The game plays on and keeps trying.'
                        : 'The browser would not save: your latest progress is kept only until this page closes.');
                    resolve(full ? 2 : 1);
                });
            });
        },
    };

    // emscripten's IndexedDB file system copies changed files in one transaction, but lets it commit what
    // went through when one write fails and never hears of a transaction the browser aborts (a full quota
    // shows only that way), which would leave a save waiting for ever. Writing to IndexedDB goes through
    // this instead: all of the folder's changes or none, and always an answer.
    function transactionalReconcile(IDBFS, original) {
        return (src, dst, callback) => {
            if (dst.type !== 'remote') return original.call(IDBFS, src, dst, callback);
            const create = Object.keys(src.entries).filter((key) => {
                const there = dst.entries[key];
                return !there || src.entries[key].timestamp.getTime() !== there.timestamp.getTime();
            });
            const remove = Object.keys(dst.entries).filter((key) => !src.entries[key]);
            if (!create.length && !remove.length) return callback(null);
            let answered = false;
            const answer = (error) => {
                if (answered) return;
                answered = true;
                callback(error);
            };
            let transaction;
            try {
                transaction = dst.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
            } catch (e) {
                return answer(e);
            }
            const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
            let failure = null;
            const fail = (error) => {
                if (failure) return;
                failure = error || new Error('a write to IndexedDB failed');
                try {
                    transaction.abort();
                } catch (e) {
                    // Already finished: onabort or oncomplete answers.
                }
            };
            transaction.oncomplete = () => answer(failure);
            transaction.onabort = () => answer(failure || transaction.error || new Error('IndexedDB aborted the write'));
            transaction.onerror = (e) => {
                e.preventDefault();
                fail(e.target && e.target.error);
            };
            const request = (make) => {
                try {
                    const r = make();
                    r.onerror = (e) => {
                        e.preventDefault();
                        fail(r.error);
                    };
                } catch (e) {
                    fail(e);
                }
            };
            // Folders before the files in them; removals of files before their folders.
            for (const path of create.sort()) {
                IDBFS.loadLocalEntry(path, (error, entry) => {
                    if (error) return fail(error);
                    request(() => store.put(entry, path));
                });
            }
            for (const path of remove.sort().reverse()) request(() => store.delete(path));
        };
    }

    // Mounts the save folder and fills it from IndexedDB. Without IndexedDB (a private window, a browser
    // that refuses it) the folder stays in memory and the game says so.
    async function mountSaves(program) {
        const FS = program.FS;
        FS.mkdir(SAVE_DIR);
        const noStorage = () => {
            saves.available = false;
            showNotice('This browser window does not keep saved games (private browsing?): the game plays, ' +
                       'but progress is lost when the page closes.');
        };
        if (typeof indexedDB === 'undefined' || !indexedDB) return noStorage();
        const IDBFS = FS.filesystems.IDBFS;
        IDBFS.reconcile = transactionalReconcile(IDBFS, IDBFS.reconcile);
        try {
            FS.mount(IDBFS, {}, SAVE_DIR);
        } catch (e) {
            return noStorage();
        }
        await new Promise((resolve) => {
            FS.syncfs(true, (error) => {
                if (error) {
                    console.warn('Reading the saved game from IndexedDB failed:', error);
                    noStorage();
                }
                resolve();
            });
        });
    }

    // ---- The live game --------------------------------------------------------------------------------
    let markReady;
    const ready = new Promise((resolve) => (markReady = resolve));
    const frameWork = [], animationFrames = [];
    const stateWaiters = [];
    let program = null;
    const errors = [];

    const pageHooks = {
        stateWanted: () => stateWaiters.length > 0,
        startFailed: (why) => showMessage('The game could not start.\n' + why),
        frameDone(workMs, state) {
            if (frameWork.length < 100000) frameWork.push(workMs);
            if (state !== null) stateWaiters.splice(0).forEach((resolve) => resolve(state));
            if (frameWork.length === 1) {
                // The frame just drawn shows when control returns to the browser.
                requestAnimationFrame(() => markReady(performance.now()));
            }
        },
    };

    function recordAnimationFrames(time) {
        if (animationFrames.length < 100000) animationFrames.push(time);
        requestAnimationFrame(recordAnimationFrames);
    }

    // Browsers start sound only after a gesture: the first touch, click or key resumes it.
    function startSoundOnFirstGesture() {
        const resume = () => {
            const sdl = program && program.SDL2;
            if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
            if (!sdl || !sdl.audioContext || sdl.audioContext.state !== 'running') return;
            for (const type of ['pointerdown', 'touchend', 'keydown']) window.removeEventListener(type, resume, true);
        };
        for (const type of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(type, resume, true);
    }

    function offerFullScreen() {
        const button = document.getElementById('fullscreen');
        if (!document.fullscreenEnabled) return;
        const update = () => (button.hidden = !!document.fullscreenElement);
        button.addEventListener('click', () => document.documentElement.requestFullscreen().catch(() => {}));
        document.addEventListener('fullscreenchange', update);
        update();
    }

    async function startGame() {
        try {
            program = await createProgram({
                canvas,
                print: (line) => console.log(line),
                printErr: (line) => {
                    errors.push(line);
                    console.warn(line);
                },
                tbPage: pageHooks,
                tbSaves: {flush: () => saves.flush(program)},
            });
        } catch (e) {
            showMessage(e && e.message ? e.message : String(e));
            return;
        }
        await mountSaves(program);
        startSoundOnFirstGesture();
        offerFullScreen();
        requestAnimationFrame(recordAnimationFrames);
        // The program runs its frame loop from here; it returns at the first wait for a frame, or with the
        // exit status when the game could not start.
        let status;
        try {
            status = program.callMain(['--data-dir', SAVE_DIR]);
        } catch (e) {
            status = 1;
            errors.push(String(e && e.message || e));
        }
        if (frameWork.length === 0 && status) {
            const said = errors.filter((line) => line.trim()).slice(-3).join('\n');
            showMessage('The game could not start.' + (said ? '\n' + said : ''));
        }
    }

    // ---- Script runs ----------------------------------------------------------------------------------
    const decoder = new TextDecoder();
    let runs = Promise.resolve();

    function readFolder(FS, root) {
        const files = {};
        const walk = (dir, prefix) => {
            let names;
            try {
                names = FS.readdir(dir);
            } catch (e) {
                return;
            }
            for (const name of names.filter((n) => n !== '.' && n !== '..').sort()) {
                const path = dir + '/' + name;
                if (FS.isDir(FS.stat(path).mode)) walk(path, prefix + name + '/');
                else files[prefix + name] = btoa(Array.from(FS.readFile(path), (b) => String.fromCharCode(b)).join(''));
            }
        };
        walk(root, '');
        return files;
    }

    async function runScript(text, options = {}) {
        const out = [], err = [];
        const script = await createProgram({
            canvas: document.createElement('canvas'),
            // Byte by byte: the output is compared with the native program's, byte for byte.
            preRun: [(m) => m.FS.init(() => null, (c) => c !== null && out.push(c), (c) => c !== null && err.push(c))],
            // No tbSaves: its files stay in memory, and the run never waits on the browser (it runs to the
            // end within callMain).
        });
        script.FS.writeFile('/script.tbs', text);
        const args = ['--headless', '--script', '/script.tbs', '--seed', String(options.seed ?? 1),
                      '--screen', options.screen || '1080x1920', ...(options.args || [])];
        let exit;
        try {
            exit = script.callMain(args);
        } catch (e) {
            exit = -1;
            err.push(...new TextEncoder().encode(String(e && e.stack || e)));
        }
        script._fflush(0);
        const result = {exit, out: decoder.decode(Uint8Array.from(out)), err: decoder.decode(Uint8Array.from(err))};
        // What the run left in its data folder, name by name (base64), to compare with a native run's.
        const dataDir = args[args.indexOf('--data-dir') + 1];
        if (args.includes('--data-dir') && dataDir) result.files = readFolder(script.FS, dataDir);
        window.tinbounce.lastRun = result;
        return result.out;
    }

    window.tinbounce = {
        ready,
        state() {
            if (!program) return Promise.reject(new Error('the game is not running'));
            return new Promise((resolve) => stateWaiters.push(resolve));
        },
        // One run at a time, in the order asked.
        run(text, options) {
            const result = runs.then(() => runScript(text, options));
            runs = result.catch(() => {});
            return result;
        },
        frames: () => ({work: frameWork.slice(), animation: animationFrames.slice()}),
        saves: () => ({available: saves.available, flushes: saves.flushes, failing: !!saves.failing}),
        errors: () => errors.slice(),
    };

    loaded.catch((e) => showMessage(e && e.message ? e.message : String(e)));
    startGame();

    if ('serviceWorker' in navigator && window.isSecureContext && !/[?&]nosw\b/.test(location.search))
        navigator.serviceWorker.register('sw.js').catch((e) => console.warn('No offline copy:', e));
})();
