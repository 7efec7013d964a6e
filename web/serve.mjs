// Serves the page's folder of static files on 127.0.0.1, compressed when the browser takes
// gzip: `node web/serve.mjs build-web/page [--port 8642]`. Reads only files inside the folder
// and answers nothing but GET and HEAD. The browser test imports serve() from here.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
};

// The file under `root` a request path names, or null when it names none (or leaves it).
function resolve(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  if (decoded.endsWith('/')) decoded += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  try {
    return fs.statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// Starts serving `folder`; resolves to the server once it listens (port 0: any free port).
export function serve(folder, port, host = '127.0.0.1') {
  const root = fs.realpathSync(folder);
  const packed = new Map();  // file -> {mtimeMs, body}: each file is compressed once
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = resolve(root, req.url || '/');
    if (!file) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const stat = fs.statSync(file);
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    };
    let body = fs.readFileSync(file);
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && path.extname(file) !== '.png') {
      let entry = packed.get(file);
      if (!entry || entry.mtimeMs !== stat.mtimeMs) {
        entry = { mtimeMs: stat.mtimeMs, body: zlib.gzipSync(body, { level: 9 }) };
        packed.set(file, entry);
      }
      body = entry.body;
      headers['Content-Encoding'] = 'gzip';
      headers['Vary'] = 'Accept-Encoding';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const args = process.argv.slice(2);
  const folder = args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--port');
  const portAt = args.indexOf('--port');
  const port = portAt >= 0 ? Number(args[portAt + 1]) : 8642;
  if (!folder || !fs.existsSync(path.join(folder, 'index.html')) || !Number.isInteger(port) ||
      port < 0 || port > 65535) {
    console.error('usage: node web/serve.mjs PAGE_FOLDER [--port 0-65535] (the folder holds index.html)');
    process.exit(2);
  }
  serve(folder, port).then(
    (server) => {
      console.log(`Deadhaul is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
    },
    (error) => {
      console.error(`serve: cannot listen on 127.0.0.1:${port}: ${error.message}` +
                    (error.code === 'EADDRINUSE' ? ' (another port: DEADHAUL_WEB_PORT=N)' : ''));
      process.exit(1);
    });
}
