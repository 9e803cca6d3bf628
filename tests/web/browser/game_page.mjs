// The game's page in headless Chromium (Debian's, rendering WebGL with
// SwiftShader), served from the web build's page folder. Everything waits
// on the frames the page reports (Module.frames), never on wall-clock time:
// SwiftShader may draw fewer than 60 frames a second, and the game steps a
// fixed 1/60 s per frame whatever the rate.
import { spawn } from 'node:child_process';
import { connect, createServer } from 'node:net';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

import { decodePng } from './png.mjs';

export const pageDir = process.env.SKY_PAGE_DIR ?? new URL('../../../build/web/page', import.meta.url).pathname;
export const screenshotDir = process.env.SKY_SCREENSHOT_DIR ?? join(pageDir, '..', 'screenshots');
const serveScript = new URL('../../../scripts/serve_web.py', import.meta.url).pathname;

/// Serves `dir` (the page folder) with the game's own server (scripts/serve_web.py)
/// on 127.0.0.1, a free port or `port`; returns { url, port, close, said } (`said`:
/// what it wrote to stderr so far). Once it serves it keeps node running only
/// while close() waits for it, and it ends with node in any case.
export async function servePage(dir = pageDir, { port = 0 } = {}) {
  const server = spawn('python3', [serveScript, '--port', String(port), dir], { stdio: ['ignore', 'pipe', 'pipe'] });
  const kill = () => server.kill();
  process.once('exit', kill);  // a test that throws before close() leaves no server behind
  let said = '';
  server.stderr.on('data', chunk => { said += chunk; process.stderr.write(chunk); });
  const exited = new Promise(resolve => server.once('exit', resolve));
  exited.then(() => process.off('exit', kill));
  const url = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', chunk => {
      text += chunk;
      const found = /served at (http:\S+)/.exec(text);
      if (found) resolve(found[1]);
    });
    exited.then(code => reject(new Error(`the page's server ended (${code}): ${text}`)));
  });
  for (const handle of [server, server.stdout, server.stderr]) handle.unref();
  const close = () => {
    server.ref();  // node waits for its end
    server.kill();
    return exited;
  };
  return { url, port: Number(new URL(url).port), close, said: () => said };
}

/// A port of 127.0.0.1 that nothing listens on now.
export function freePort() {
  return new Promise(resolve => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const free = probe.address().port;
      probe.close(() => resolve(free));
    });
  });
}

/// `dir` served as a plain static host does (python3 -m http.server: no
/// negotiated encodings, a .gz copy sent as a file of its own), on a free
/// port of 127.0.0.1: { url, close }.
export async function serveStatic(folder = pageDir) {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, String(port)],
                       { stdio: 'ignore' });
  process.once('exit', () => server.kill());
  let ended = false;
  server.once('exit', () => { ended = true; });
  for (;;) {
    if (ended) throw new Error('python3 -m http.server ended');
    const open = await new Promise(resolve => {
      const socket = connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.on('error', () => resolve(false));
    });
    if (open) break;
    await new Promise(resolve => setTimeout(resolve, 50));
  }
  const exited = new Promise(resolve => server.once('exit', resolve));
  return { url: `http://127.0.0.1:${port}/`, close: () => { server.kill(); return exited; } };
}

/// Runs `body({ browser, url })` with the page served and Chromium started, then stops both.
export async function withBrowser(body) {
  let server, browser;
  try {
    server = await servePage();
    browser = await launchBrowser();
    await body({ browser, url: server.url });
  } finally {
    await browser?.close();
    await server?.close();
  }
}

const chromiumArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];

/// Debian's Chromium, headless, WebGL through SwiftShader; `args` are added.
export async function launchBrowser(args = []) {
  return chromium.launch({ executablePath: '/usr/bin/chromium', args: [...chromiumArgs, ...args] });
}

/// The same with a profile of its own in `dir` (not a private window, as
/// newContext's are): one context, with `options` as newContext takes them.
export async function launchProfile(dir, options) {
  return chromium.launchPersistentContext(dir, { executablePath: '/usr/bin/chromium', args: chromiumArgs, ...options });
}

/// A phone as page-speed audits take it: 390 x 844 CSS pixels at 3 device pixels each, touch.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
/// A small phone at one device pixel a CSS pixel, for tests about behaviour:
/// SwiftShader draws it some ten times faster.
export const smallPhone = { viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true };

/// The slow mobile network of page-speed audits (Chromium's own emulation):
/// 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips.
export async function throttle(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
                 { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
  return cdp;
}

/// A page of the game with its console collected. `viewport` in CSS pixels;
/// `fragment` ("autoplay", "sky=CODE") holds the game's options.
export class GamePage {
  static async open(context, url, { log = 'debug', fragment = '' } = {}) {
    const game = new GamePage(await context.newPage());
    await game.page.goto(`${url}?log=${log}${fragment ? '#' + fragment : ''}`);
    return game;
  }

  constructor(page) {
    this.page = page;
    this.lines = [];
    this.errors = [];
    this.problems = [];  // the console's errors and warnings, the browser's own among them
    page.on('console', message => {
      this.lines.push(message.text());
      if (message.type() === 'error' || message.type() === 'warning') this.problems.push(message.text());
    });
    page.on('pageerror', error => this.errors.push(String(error)));
  }

  /// Console lines that report a GL error (WebGL's own warnings included).
  glErrors() {
    return this.lines.filter(line => /WebGL: |GL_INVALID|GL error|gl error/i.test(line));
  }

  frames() { return this.page.evaluate(() => (window.Module && Module.frames) || 0); }

  /// Waits until `count` more frames have been drawn.
  async waitFrames(count) {
    const target = (await this.frames()) + count;
    await this.page.waitForFunction(t => window.Module && Module.frames >= t, target, { timeout: 120_000, polling: 100 });
  }

  /// Waits for a console line matching `pattern` (after line `from`), at most `maxFrames` frames.
  async waitForLine(pattern, { from = 0, maxFrames = 240 } = {}) {
    const limit = (await this.frames()) + maxFrames;
    for (;;) {
      const found = this.lines.slice(from).find(line => pattern.test(line));
      if (found) return found;
      if ((await this.frames()) > limit) throw new Error(`no console line ${pattern} within ${maxFrames} frames`);
      await this.page.waitForTimeout(50);
    }
  }

  /// The view's place on the page (CSS pixels), the canvas's pixels and the design height.
  async view() {
    return this.page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const r = Module.viewRect;
      return { x: r.x, y: r.y, width: r.width, height: r.height, pixelWidth: canvas.width,
               pixelHeight: canvas.height, designHeight: Module.designSize.height };
    });
  }

  /// A point in design units (origin bottom left) as page CSS pixels.
  async toPage(x, y) {
    const v = await this.view();
    return { x: v.x + x * v.width / 320, y: v.y + (v.designHeight - y) * v.height / v.designHeight };
  }

  async tap(x, y) {
    const p = await this.toPage(x, y);
    await this.page.touchscreen.tap(p.x, p.y);
    await this.waitFrames(2);
  }

  /// A finger drag in design units: down, `steps` moves one frame apart, up.
  async drag(from, to, steps = 12) {
    const cdp = this.cdp ??= await this.page.context().newCDPSession(this.page);
    const a = await this.toPage(from.x, from.y), b = await this.toPage(to.x, to.y);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: a.x, y: a.y }] });
    await this.waitFrames(1);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await cdp.send('Input.dispatchTouchEvent', {
        type: 'touchMove', touchPoints: [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t }],
      });
      await this.waitFrames(1);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await this.waitFrames(2);
  }

  async key(name) {
    await this.page.keyboard.press(name);
    await this.waitFrames(2);
  }

  /// Saves a screenshot under the screenshot folder and returns it decoded.
  async screenshot(name) {
    await mkdir(screenshotDir, { recursive: true });
    const buffer = await this.page.screenshot({ path: join(screenshotDir, name) });
    return decodePng(buffer);
  }

  stored(key) { return this.page.evaluate(k => localStorage.getItem('nolva-sky/' + k), key); }
}

/// Waits for `count` animation frames of the browser, drawn by the game or not.
export function browserFrames(page, count) {
  return page.evaluate(n => new Promise(done => {
    const tick = () => (--n <= 0 ? done() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), count);
}

/// Waits for the game's first frames: its first files are in and the home page drawn.
export async function waitForGame(game, frames = 30) {
  await game.page.waitForFunction(() => window.Module && Module.frames > 0, null, { timeout: 60_000 });
  await game.waitFrames(frames);
}

// Level 1 on a page of 320 x `H` design units: its rings and their answers,
// from its level text through the game's conversion x' = x / 2,
// y' = H / 2 - (y - 392) / 2; spot 1 on the map as it opens.
export const spot1 = { x: 150, y: 89 };
export function levelOne(H) {
  const at = (x, y) => ({ x: x / 2, y: H / 2 - (y - 392) / 2 });
  return { rings: [at(183.9, 354.25), at(202.6, 623.35)], answers: [at(143, 703), at(550, 169)],
           doneButton: { x: 160, y: H - 25 } };
}

/// Frames of a fade through black between screens: 1 s and a little more.
export const fade = 75;

/// Opens level 1 from the home page (with `fromMap`: from the map) and waits out the fade into it.
export async function openLevelOne(game, { fromMap = false } = {}) {
  if (!fromMap) {
    await game.tap(160, 300);  // the home page: a touch opens the map
    await game.waitFrames(fade);
  }
  const mark = game.lines.length;
  await game.tap(spot1.x, spot1.y);
  await game.waitForLine(/GameLayer::initLevelLayer/, { from: mark });
  await game.waitFrames(fade);
}

/// Solves level 1 for 3 stars with two finger drags and presses done (the
/// level is shown); `screenshot` names a shot of the linked rings.
export async function solveLevelOne(game, { screenshot = '' } = {}) {
  const { rings, answers, doneButton } = levelOne((await game.view()).designHeight);
  // Ring 1 first: ring 0's answer lies within a ring's width of ring 1's start.
  await game.drag(rings[1], answers[1]);
  await game.drag(rings[0], answers[0]);
  await game.waitFrames(40);  // the done button fades in
  if (screenshot) await game.screenshot(screenshot);
  const mark = game.lines.length;
  await game.tap(doneButton.x, doneButton.y);
  await game.waitForLine(/GameLayer::gameWin/, { from: mark });
}
