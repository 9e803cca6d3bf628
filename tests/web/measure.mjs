// Figures of the browser build on this machine (not a test), each the median
// of 5 runs, on a phone (390 x 844 CSS pixels at 3x, touch) unless said:
//   - sizes: each file of the page, raw and as served (brotli, else gzip, else raw)
//   - a cold load on the slow mobile network (1.6 Mbit/s, 150 ms, Chromium's
//     emulation): page load to the first frame, bytes on the wire before it,
//     and level 1 playable (a player who taps spot 1's place every 100 ms from
//     the first frame on: the level's scene is built, and its 1 s fade ends),
//     that also drawn at one device pixel a CSS pixel, which SwiftShader
//     keeps at 60 frames a second as a phone's GPU would
//   - a reload with the server stopped after one visit: to the first frame
//   - a cold load unthrottled: to the first frame
//   - the map at 1280 x 720 (SwiftShader): frame time and rate, memory
// Run after building the web preset:
//   node --no-experimental-fetch tests/web/measure.mjs [PAGE_DIR]
// (another page folder, an older build's, for figures to set beside these).
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { GamePage, launchBrowser, pageDir, phone, servePage, spot1, throttle, waitForGame } from './browser/game_page.mjs';

const dir = process.argv[2] ?? pageDir;
const runs = 5;
const kib = n => `${(n / 1024).toFixed(0)} KiB`;
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const show = (label, values, unit = 'ms') =>
  console.log(`${label}: median ${median(values).toFixed(0)} ${unit} (${values.map(v => v.toFixed(0)).join(', ')})`);

const names = readdirSync(dir);
const files = names.filter(name => !/\.(br|gz)$/.test(name)).sort();
const sizeOf = name => readFileSync(join(dir, name)).length;
const served = name => ['.br', '.gz', ''].map(ext => name + ext).find(n => names.includes(n));
for (const name of files) console.log(`${name.padEnd(40)} ${kib(sizeOf(name)).padStart(9)}  served ${kib(sizeOf(served(name))).padStart(9)}`);

let server = await servePage(dir);
const browser = await launchBrowser();
try {
  // Cold loads on the slow network: to the first frame and to level 1.
  async function slowLoad(profile) {
    const context = await browser.newContext(profile);
    await context.addInitScript(() => {
      const debug = console.debug;
      console.debug = (...args) => {
        if (/GameLayer::initLevelLayer/.test(args[0])) window.levelOneBuiltMs = performance.now();
        debug(...args);
      };
    });
    const page = await context.newPage();
    const cdp = await throttle(page);
    let bytes = 0, bytesAtFirst = 0;
    cdp.on('Network.dataReceived', e => { bytes += e.encodedDataLength; });
    const game = new GamePage(page);
    page.on('console', message => { if (/first frame drawn/.test(message.text())) bytesAtFirst = bytes; });
    await page.goto(server.url + '?log=debug');
    await page.waitForFunction(() => window.Module && Module.frames > 0, null, { timeout: 120_000, polling: 20 });
    const first = await page.evaluate(() => Module.firstFrameMs);
    const at = await game.toPage(spot1.x, spot1.y);
    while (!(await page.evaluate(() => window.levelOneBuiltMs))) {
      await page.touchscreen.tap(at.x, at.y);
      await page.waitForTimeout(100);
    }
    // Playable once the level's fade has run its 60 frames.
    const built = await page.evaluate(() => [levelOneBuiltMs, Module.frames]);
    await page.waitForFunction(f => Module.frames >= f + 60, built[1], { polling: 10 });
    const playable = await page.evaluate(() => performance.now());
    await context.close();
    return { first, before: bytesAtFirst / 1024, playable };
  }
  const loads = [];
  for (let i = 0; i < runs; ++i) loads.push(await slowLoad(phone));
  show('slow network, page load to the first frame', loads.map(l => l.first));
  show('slow network, bytes on the wire before the first frame', loads.map(l => l.before), 'KiB');
  show('slow network, level 1 playable', loads.map(l => l.playable));
  // SwiftShader draws the phone's 1170 x 2532 pixels at some 40 frames a
  // second, where a phone's GPU keeps 60: the game's frame-counted fades then
  // take longer. The same load drawn at one pixel a CSS pixel keeps 60.
  const light = [];
  for (let i = 0; i < runs; ++i) light.push(await slowLoad({ ...phone, deviceScaleFactor: 1 }));
  show('slow network, level 1 playable, drawn at 60 fps', light.map(l => l.playable));

  // Reloads with the server gone (a page of before the service worker cannot).
  const offline = [];
  if (names.includes('sw.js')) {
    const context = await browser.newContext(phone);
    let game = await GamePage.open(context, server.url, { log: 'info' });
    await waitForGame(game, 10);
    await game.page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
    // Every file kept (a page of before this flag kept them all before its worker was ready).
    await game.page.waitForFunction(() => Module.allKept === true || !('allKept' in Module), null, { timeout: 60_000 });
    await game.page.close();
    const port = server.port;
    await server.close();
    for (let i = 0; i < runs; ++i) {
      game = await GamePage.open(context, `http://127.0.0.1:${port}/`, { log: 'info' });
      await waitForGame(game, 1);
      offline.push(await game.page.evaluate(() => Module.firstFrameMs));
      await game.page.close();
    }
    await context.close();
    show('offline reload, page load to the first frame', offline);
    server = await servePage(dir);
  }

  // Cold loads at the machine's own speed.
  const fast = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext(phone);
    const game = await GamePage.open(context, server.url, { log: 'info' });
    await waitForGame(game, 1);
    fast.push(await game.page.evaluate(() => Module.firstFrameMs));
    await context.close();
  }
  show('unthrottled, page load to the first frame', fast);

  // The map at 1280 x 720.
  {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const game = await GamePage.open(context, server.url, { log: 'info' });
    await waitForGame(game, 60);
    await game.page.mouse.click(640, 360);
    await game.waitFrames(120);
    const sample = () => game.page.evaluate(() => [Module.frames, Module.busyMs, performance.now()]);
    const [f0, b0, t0] = await sample();
    await game.waitFrames(300);
    const [f1, b1, t1] = await sample();
    const frames = f1 - f0;
    console.log(`map at 1280 x 720, ${frames} frames: ${((t1 - t0) / frames).toFixed(1)} ms a frame shown ` +
                `(${(1000 * frames / (t1 - t0)).toFixed(0)} fps), ${((b1 - b0) / frames).toFixed(2)} ms a frame ` +
                `in the game's code and GL calls`);
    const memory = await game.page.evaluate(() => [Module.heapBytes, performance.memory ? performance.memory.usedJSHeapSize : 0]);
    console.log(`memory: wasm ${kib(memory[0])}, JS heap ${kib(memory[1])}`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
