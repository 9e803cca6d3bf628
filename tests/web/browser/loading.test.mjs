// Loading in stages: on a slow phone network the page shows its title and a
// bar of the bytes fetched, and draws its first frame after the code and the
// first stage alone (the bytes before it are counted); a screen whose files
// are still coming is held under the page's overlay, the running screen
// going on beneath, and built once they arrive; a failed download, early or
// late, says so and tries again when asked, as does code that will not start.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { GamePage, fade, openLevelOne, phone, smallPhone, spot1, throttle, waitForGame, withBrowser } from './game_page.mjs';

test('a cold load on a slow phone network: a bar of bytes, then the first frame after under 400 KB', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    const cdp = await throttle(page);
    let bytes = 0, beforeFirstFrame = 0;
    cdp.on('Network.dataReceived', e => { bytes += e.encodedDataLength; });
    const game = new GamePage(page);
    page.on('console', message => {
      if (/first frame drawn/.test(message.text())) beforeFirstFrame = bytes;
    });
    // The code's script is held back a moment, so that the bar is seen (and pictured) before it runs.
    let releaseCode;
    const codeHeld = new Promise(resolve => { releaseCode = resolve; });
    await page.route(/\/nolva\.[0-9a-f]{12}\.js$/, async route => {
      await codeHeld;
      await route.continue();
    });
    await page.goto(url + '?log=info');

    // Before the code runs: the game's title and a bar of the bytes so far.
    await page.waitForFunction(() => {
      const shown = /^(\d+) KB of (\d+) KB$/.exec(document.getElementById('loading-bytes').textContent);
      return shown && Number(shown[1]) > Number(shown[2]) / 4;
    }, null, { timeout: 60_000, polling: 50 });
    assert.equal(await page.title(), 'Nolva Game');
    assert.equal(await game.frames(), 0);
    await game.screenshot('loading.png');
    releaseCode();

    await waitForGame(game, 1);
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).zIndex), '-1',
                 'the bar beneath the game');
    assert.ok(beforeFirstFrame > 0 && beforeFirstFrame < 400 * 1024,
              `${(beforeFirstFrame / 1024).toFixed(0)} KB before the first frame`);
    const stages = await page.evaluate(() => Module.stages.map(stage => stage.there));
    assert.deepEqual(stages.slice(0, 1), [true]);
    assert.equal(stages[stages.length - 1], false, 'the music comes well after the first frame');
    assert.deepEqual(game.errors, []);
  });
});

// Holds the requests for the files of `stage` until the returned function is called.
async function holdStage(page, stage) {
  let release;
  const released = new Promise(resolve => { release = resolve; });
  await page.route(new RegExp(`/${stage}\\.[0-9a-f]{12}\\.pack$`), async route => {
    await released;
    await route.continue();
  });
  return release;
}

test('a touch that needs files still coming waits under the overlay; the screen is built when they come', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext(smallPhone);
    const page = await context.newPage();
    const release = await holdStage(page, 'level-play');
    const game = new GamePage(page);
    await page.goto(url + '?log=debug');
    await waitForGame(game, 60);
    await game.tap(160, 300);
    await game.waitFrames(fade);
    await game.tap(spot1.x, spot1.y);  // the map's touch asks for a level
    await page.waitForSelector('#hold', { state: 'visible' });
    assert.match(await page.textContent('#hold'), /\d+ KB left/);
    const held = await game.frames();
    await game.waitFrames(30);  // the map goes on beneath, never frozen
    assert.ok((await game.frames()) >= held + 30);
    await game.screenshot('hold.png');
    await game.tap(spot1.x, spot1.y);  // held: nothing reaches the map
    release();
    await page.waitForSelector('#hold', { state: 'hidden', timeout: 60_000 });
    await game.waitForLine(/GameLayer::initLevelLayer/);
    await game.waitFrames(fade);
    assert.equal(game.lines.filter(line => /GameLayer::initLevelLayer/.test(line)).length, 1, 'one level');
    assert.deepEqual(game.errors, []);
    assert.deepEqual(game.problems, []);
  });
});

test('a blocked nolva.wasm says so at once, a blocked late stage once a screen needs it; both try again when asked', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext(smallPhone);
    let game = new GamePage(await context.newPage());
    const wasm = /\/nolva\.[0-9a-f]{12}\.wasm$/;
    await game.page.route(wasm, route => route.abort('connectionfailed'));
    await game.page.goto(url + '?log=debug');
    await game.page.waitForSelector('#message', { state: 'visible', timeout: 60_000 });
    assert.match(await game.page.textContent('#message'), /Nolva Game could not be downloaded/);
    await game.screenshot('wasm_failure.png');
    await game.page.unroute(wasm);
    await game.page.click('#message button');
    await waitForGame(game, 30);
    assert.equal(await game.page.isHidden('#message'), true);
    await context.close();

    // A new browser profile: the first one's service worker would answer from its cache.
    game = new GamePage(await (await browser.newContext(smallPhone)).newPage());
    const levels = /\/level-play\.[0-9a-f]{12}\.pack$/;
    await game.page.route(levels, route => route.abort('connectionfailed'));
    await game.page.goto(url + '?log=debug');
    await waitForGame(game, 30);
    await game.waitForLine(/level-play.*could not be downloaded/);
    await game.tap(160, 300);  // the home page and the map need nothing of it
    await game.waitFrames(fade);
    assert.equal(await game.page.isHidden('#message'), true, 'not said before a screen needs it');
    await game.tap(spot1.x, spot1.y);
    await game.page.waitForSelector('#message', { state: 'visible', timeout: 60_000 });
    assert.match(await game.page.textContent('#message'), /Part of Nolva Game could not be downloaded/);
    await game.waitFrames(30);  // the game goes on meanwhile
    await game.page.unroute(levels);
    await game.page.click('#message button');
    await game.waitForLine(/GameLayer::initLevelLayer/, { maxFrames: 1200 });
    assert.deepEqual(game.errors, []);
  });
});

test('a download that stalls says so after 8 s without a byte, and tries again when asked', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext(smallPhone);
    const game = new GamePage(await context.newPage());
    const wasm = /\/nolva\.[0-9a-f]{12}\.wasm$/;
    let stalled = true;
    await game.page.route(wasm, async route => {
      if (stalled) return;  // never answered
      await route.continue();
    });
    await game.page.goto(url + '?log=info');
    await game.page.waitForSelector('#message', { state: 'visible', timeout: 30_000 });
    const said = await game.page.evaluate(() => performance.now());
    assert.match(await game.page.textContent('#message'), /could not be downloaded \(the download stalled\)/);
    assert.ok(said > 7500 && said < 19_000, `said after ${said.toFixed(0)} ms`);
    stalled = false;
    await game.page.click('#message button');
    await waitForGame(game, 10);
    await game.page.unroute(wasm);
    assert.deepEqual(game.errors, []);
  });
});

test('code that will not start says the game stopped, and starts on the button', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext(smallPhone);
    // The first start's instantiate is refused; the one after the button goes through.
    await context.addInitScript(() => {
      if (sessionStorage.getItem('refused')) return;
      sessionStorage.setItem('refused', '1');
      WebAssembly.instantiate = () => Promise.reject(new Error('instantiate refused'));
    });
    const game = new GamePage(await context.newPage());
    await game.page.goto(url + '?log=debug');
    await game.page.waitForSelector('#message', { state: 'visible', timeout: 60_000 });
    assert.match(await game.page.textContent('#message p'), /Nolva Game stopped with an error/);
    assert.equal(await game.page.isVisible('#message button'), true, 'a way to try again');
    assert.equal(await game.page.isHidden('#loading'), true, 'not over a full bar');
    assert.equal(await game.frames(), 0);
    assert.ok(game.problems.some(line => /instantiate refused/.test(line)), 'the reason is in the console');
    await game.page.click('#message button');
    await waitForGame(game, 30);
    assert.equal(await game.page.isHidden('#message'), true);
    assert.deepEqual(game.errors, []);
  });
});
