// SPDX-License-Identifier: MIT
// Serves the built site (build/web) over HTTP, compressed where the browser takes it.
//   node web/serve.mjs [--port N] [--host ADDRESS] [--root DIR]
// Port 0 picks a free one. The address and port it listens on are printed as "Serving http://...".
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {createHash} from 'node:crypto';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {gzipSync} from 'node:zlib';

const TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
    '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png', '.css': 'text/css',
};

export function parseArgs(argv) {
    const options = {port: 8080, host: '127.0.0.1', root: 'build/web'};
    for (let i = 0; i < argv.length; i++) {
        const flag = argv[i], value = argv[i + 1];
        if (flag === '--help' || flag === '-h') {
            options.help = true;
            continue;
        }
        if (!['--port', '--host', '--root'].includes(flag) || value === undefined)
            throw new Error(`unknown or incomplete option ${flag}; use --port N, --host ADDRESS, --root DIR`);
        i++;
        if (flag === '--port') {
            if (!/^\d+$/.test(value) || Number(value) > 65535) throw new Error(`--port takes 0 to 65535, not ${value}`);
            options.port = Number(value);
        } else options[flag.slice(2)] = value;
    }
    return options;
}

// Every file is read, compressed and tagged once, at its first request (the site does not change under
// a running server; rebuilds restart it).
export function startServer({port, host, root}) {
    const base = resolve(root);
    const files = new Map();
    async function load(path) {
        if (!files.has(path)) {
            files.set(path, (async () => {
                const info = await stat(path);
                if (!info.isFile()) return null;
                const body = await readFile(path);
                const type = TYPES[extname(path)] || 'application/octet-stream';
                return {body, type, gzip: gzipSync(body, {level: 9}), etag: '"' + createHash('sha1').update(body).digest('hex') + '"'};
            })().catch(() => null));
        }
        return files.get(path);
    }
    const server = createServer(async (request, response) => {
        const url = new URL(request.url, 'http://x');
        let path = normalize(join(base, decodeURIComponent(url.pathname)));
        if (path !== base && !path.startsWith(base + sep)) {
            response.writeHead(403).end();
            return;
        }
        if (url.pathname.endsWith('/')) path = join(path, 'index.html');
        const file = await load(path);
        if (!file) {
            response.writeHead(404, {'content-type': 'text/plain'}).end('not found\n');
            return;
        }
        const headers = {'content-type': file.type, 'cache-control': 'no-cache', etag: file.etag, vary: 'accept-encoding'};
        if (request.headers['if-none-match'] === file.etag) {
            response.writeHead(304, headers).end();
            return;
        }
        const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '') && file.gzip.length < file.body.length;
        if (gzip) headers['content-encoding'] = 'gzip';
        const body = gzip ? file.gzip : file.body;
        headers['content-length'] = body.length;
        response.writeHead(200, headers);
        response.end(request.method === 'HEAD' ? undefined : body);
    });
    return new Promise((resolveStart, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => resolveStart(server));
    });
}

if (import.meta.url === `file://${process.argv[1]}`) {
    let options;
    try {
        options = parseArgs(process.argv.slice(2));
    } catch (e) {
        console.error(e.message);
        process.exit(2);
    }
    if (options.help) {
        console.log('node web/serve.mjs [--port N] [--host ADDRESS] [--root DIR]: serves the built site');
        process.exit(0);
    }
    startServer(options).then((server) => {
        const {address, port} = server.address();
        const shown = address.includes(':') ? `[${address}]` : address;
        console.log(`Serving http://${shown}:${port}/ (Ctrl-C stops)`);
    }, (e) => {
        console.error(`Cannot listen on ${options.host}:${options.port}: ${e.message}`);
        process.exit(1);
    });
}
