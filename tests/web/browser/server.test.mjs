// The page's server (scripts/serve_web.py), as a static host should be: the
// smallest encoding the browser takes, hashed names kept for a year and the
// rest revalidated, nothing outside its folder, and a busy port said in one
// line before the next one is tried.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { readdirSync } from 'node:fs';

import { pageDir, servePage } from './game_page.mjs';

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = request(url, { headers }, response => {
      const chunks = [];
      response.on('data', chunk => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                         bytes: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('encodings, caching and the folder\'s bounds', async () => {
  const server = await servePage();
  try {
    const wasm = readdirSync(pageDir).find(name => /^nolva\.[0-9a-f]{12}\.wasm$/.test(name));
    const cases = [
      // [path, Accept-Encoding, status, Content-Encoding, Cache-Control, Content-Type]
      ['', 'gzip, br', 200, 'br', 'no-cache', 'text/html; charset=utf-8'],
      ['index.html', 'gzip', 200, 'gzip', 'no-cache', 'text/html; charset=utf-8'],
      ['sw.js', '', 200, undefined, 'no-cache', 'text/javascript; charset=utf-8'],
      [wasm, 'br;q=1.0, gzip', 200, 'br', 'public, max-age=31536000, immutable', 'application/wasm'],
      [wasm, 'identity', 200, undefined, 'public, max-age=31536000, immutable', 'application/wasm'],
      ['manifest.webmanifest', '', 200, undefined, 'no-cache', 'application/manifest+json'],
      ['missing.js', 'br', 404, undefined, 'no-store', 'text/html; charset=utf-8'],
      ['%2e%2e/page_parts/page_facts.json', '', 404, undefined, 'no-store', 'text/html; charset=utf-8'],
      ['.hidden', '', 404, undefined, 'no-store', 'text/html; charset=utf-8'],
    ];
    for (const [path, accepted, status, encoding, cache, type] of cases) {
      const answer = await get(server.url + path, accepted ? { 'Accept-Encoding': accepted } : {});
      assert.deepEqual([answer.status, answer.headers['content-encoding'], answer.headers['cache-control'],
                        answer.headers['content-type']], [status, encoding, cache, type], `/${path} (${accepted})`);
      assert.equal(Number(answer.headers['content-length']), answer.bytes.length);
    }
    const first = await get(server.url);
    const again = await get(server.url, { 'If-None-Match': first.headers.etag });
    assert.equal(again.status, 304, 'a page not changed is not sent again');
  } finally {
    await server.close();
  }
});

test('a busy port is said in one line, and the next one is taken', async () => {
  const first = await servePage();
  try {
    const second = await servePage(pageDir, { port: first.port });
    try {
      assert.equal(second.port, first.port + 1);
      assert.equal(second.said(), `port ${first.port} is busy, trying ${first.port + 1}\n`);
    } finally {
      await second.close();
    }
  } finally {
    await first.close();
  }
});
