// The page from a plain static host (python3 -m http.server), which sends
// every file as it lies and never chooses a compressed copy: the page asks
// for the .gz copies by name and decompresses them itself, draws its first
// frame after about as many bytes as from a host that negotiates, and plays.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { GamePage, launchBrowser, openLevelOne, serveStatic, smallPhone, waitForGame } from './game_page.mjs';

test('a plain static host: the .gz copies by name, decompressed in the page, under 420 KB before the first frame', async () => {
  let server, browser;
  try {
    server = await serveStatic();
    browser = await launchBrowser();
    const context = await browser.newContext(smallPhone);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    // The bytes of the page and of what its first frame needs (the later stages follow at once here).
    const firstFrameFiles = /\/(\?log=debug|nolva\.[0-9a-f]{12}\.(js|wasm)\.gz|first-screen\.[0-9a-f]{12}\.pack\.gz)$/;
    const counted = new Set();
    let beforeFirstFrame = 0;
    cdp.on('Network.requestWillBeSent', e => { if (firstFrameFiles.test(e.request.url)) counted.add(e.requestId); });
    cdp.on('Network.dataReceived', e => { if (counted.has(e.requestId)) beforeFirstFrame += e.encodedDataLength; });
    const game = new GamePage(page);
    await page.goto(server.url + '?log=debug');
    await waitForGame(game, 30);
    assert.equal(counted.size, 4, 'the page, then the .gz copies of the code and the first stage');
    assert.ok(beforeFirstFrame > 0 && beforeFirstFrame < 420 * 1000,
              `${(beforeFirstFrame / 1000).toFixed(0)} KB before the first frame`);
    await openLevelOne(game);
    assert.deepEqual(game.glErrors(), []);
    assert.deepEqual(game.errors, []);
    assert.deepEqual(game.problems, []);
  } finally {
    await browser?.close();
    await server?.close();
  }
});
