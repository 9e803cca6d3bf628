// Figures of the browser build on this machine (not a test): page load to
// the first drawn frame, download sizes, frame time on the map in
// SwiftShader, memory. Run after building the web preset:
//   node --no-experimental-fetch tests/web/measure.mjs
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { GamePage, launchBrowser, pageDir, servePage, waitForGame } from './browser/game_page.mjs';

const kib = n => `${(n / 1024).toFixed(0)} KiB`;
for (const file of ['nolva.wasm', 'nolva.js', 'nolva.data', 'index.html']) {
  const bytes = readFileSync(join(pageDir, file));
  console.log(`${file.padEnd(11)} ${kib(bytes.length).padStart(9)}  gzip ${kib(gzipSync(bytes, { level: 9 }).length).padStart(9)}`);
}

const server = await servePage();
const browser = await launchBrowser();
try {
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true });
    const game = await GamePage.open(context, server.url, { log: 'info' });
    await waitForGame(game, 1);
    firsts.push(await game.page.evaluate(() => Module.firstFrameMs));
    await context.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`page load to first frame: median ${firsts[2].toFixed(0)} ms (${firsts.map(f => f.toFixed(0)).join(', ')})`);

  for (const scale of [1, 2]) {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: scale, hasTouch: true });
    const game = await GamePage.open(context, server.url, { log: 'info' });
    await waitForGame(game, 60);
    await game.tap(160, 300);
    await game.waitFrames(120);
    const sample = () => game.page.evaluate(() => [Module.frames, Module.busyMs, performance.now()]);
    const [f0, b0, t0] = await sample();
    await game.waitFrames(300);
    const [f1, b1, t1] = await sample();
    const frames = f1 - f0;
    console.log(`map at ${scale}x (${360 * scale} x ${640 * scale} pixels), ${frames} frames: ` +
                `${((t1 - t0) / frames).toFixed(1)} ms a frame shown (${(1000 * frames / (t1 - t0)).toFixed(0)} fps), ` +
                `${((b1 - b0) / frames).toFixed(2)} ms a frame in the game's code and GL calls`);
    const memory = await game.page.evaluate(() => [Module.heapBytes, performance.memory ? performance.memory.usedJSHeapSize : 0]);
    console.log(`memory: wasm ${kib(memory[0])}, JS heap ${kib(memory[1])}`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
