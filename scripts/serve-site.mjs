#!/usr/bin/env node
// Serves the web page's folder on 127.0.0.1 only, as any static web server would.
// Usage: scripts/serve-site.mjs [FOLDER] [PORT]   (defaults: build-web/site, 8000)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// otherNames: a page name that is not there gets the page itself (for trying the title rule).
export function serve(folder, {port = 0, otherNames = false} = {}) {
  const site = path.resolve(folder);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).slice(1) ||
             'index.html';
    } catch {
      response.writeHead(400).end();
      return;
    }
    // The folder's own files, by their bare names: no path leads out of it.
    if (otherNames && name.endsWith('.html') && !fs.existsSync(path.join(site, path.basename(name)))) {
      name = 'rc4-codierung.html';
    }
    fs.readFile(path.join(site, path.basename(name)), (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(name)] ?? 'application/octet-stream'});
      response.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] ?? 'build-web/site';
  const server = await serve(folder, {port: Number(process.argv[3] ?? 8000)});
  console.log(`RC4 Codierung: open http://127.0.0.1:${server.address().port}/ (Ctrl+C ends)`);
}
