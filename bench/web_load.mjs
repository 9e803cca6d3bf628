// How soon a phone player gets to play the browser build (figures, not a
// test): cold loads on the slow phone network of page-speed audits
// (390 x 844 CSS pixels at 3x, touch; 1.6 Mbit/s down, 750 kbit/s up, 150 ms
// round trips through Chromium's own emulation), each figure the median of 5.
// A player taps spot 1's place every 50 ms from the first frame on:
//   - first frame: the page's navigation to the game's first frame
//   - bytes before it: on the wire, every file counted
//   - first tap accepted: the home page takes touches ("TOUCH SKY")
//   - level 1 built, level 1 playable: the level's scene made, and its fade
//     over, the fades counted at 60 frames a second (SwiftShader draws the
//     phone's 1170 x 2532 pixels slower than a phone's GPU would)
//   - held: how long a screen waited under the overlay for its files
// The page is served by the game's server (scripts/serve_web.py) and, with
// --static, as a plain static host would (python3 -m http.server: no
// negotiated encodings).
//   node --no-experimental-fetch bench/web_load.mjs [--static] [--runs N] [PAGE_DIR]
import { launchBrowser, pageDir, phone, servePage, serveStatic, spot1, throttle } from '../tests/web/browser/game_page.mjs';

const args = process.argv.slice(2);
const plain = args.includes('--static');
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 5;
const dir = args.filter((a, i) => !a.startsWith('--') && (runsAt < 0 || i !== runsAt + 1))[0] ?? pageDir;
const fadeMs = 1000;  // 60 frames at 60 frames a second

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function load(browser, url) {
  const context = await browser.newContext(phone);
  await context.addInitScript(() => {
    window.marks = {};
    window.frameTimes = [];  // [frame, ms] on every animation frame
    const tick = () => {
      if (window.Module && Module.frames) frameTimes.push([Module.frames, performance.now()]);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    const debug = console.debug;
    console.debug = (...line) => {
      const text = String(line[0]);
      if (/HomePage::loadingComplete/.test(text)) marks.accepted ??= performance.now();
      if (/GameLayer::initLevelLayer/.test(text)) marks.built ??= performance.now();
      debug(...line);
    };
    marks.held = 0;
    document.addEventListener('DOMContentLoaded', () => {
      const hold = document.getElementById('hold');
      let since = 0;
      new MutationObserver(() => {
        if (!hold.hidden) since = performance.now();
        else if (since) marks.held += performance.now() - since;
      }).observe(hold, { attributes: true, attributeFilter: ['hidden'] });
    });
    addEventListener('touchstart', () => {
      if (marks.accepted && !marks.tapFrame) marks.tapFrame = window.Module.frames;
    }, true);
  });
  const page = await context.newPage();
  const cdp = await throttle(page);
  let bytes = 0, bytesAtFirst = 0;
  cdp.on('Network.dataReceived', e => { bytes += e.encodedDataLength; });
  page.on('console', message => { if (/first frame drawn/.test(message.text())) bytesAtFirst = bytes; });
  await page.goto(url + '?log=debug');
  await page.waitForFunction(() => window.Module && Module.frames > 0, null, { timeout: 120_000, polling: 20 });
  const at = await page.evaluate(({ x, y }) => {
    const r = Module.viewRect;
    return { x: r.x + x * r.width / 320, y: r.y + (Module.designSize.height - y) * r.height / Module.designSize.height };
  }, spot1);
  while (!(await page.evaluate(() => marks.built))) {
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForTimeout(50);
  }
  const got = await page.evaluate(() => {
    const timeOf = frame => (frameTimes.find(([f]) => f >= frame) || [0, NaN])[1];
    const fadeWall = timeOf(marks.tapFrame + 60) - timeOf(marks.tapFrame);
    return { first: Module.firstFrameMs, accepted: marks.accepted, built: marks.built, fadeWall, held: marks.held };
  });
  await context.close();
  // The map's fade as it would run at 60 frames a second.
  const built = got.built - Math.max(0, got.fadeWall - fadeMs);
  return { first: got.first, before: bytesAtFirst / 1024, accepted: got.accepted, built, playable: built + fadeMs,
           held: got.held };
}

const server = plain ? await serveStatic(dir) : await servePage(dir);
const browser = await launchBrowser();
try {
  const loads = [];
  for (let i = 0; i < runs; ++i) loads.push(await load(browser, server.url));
  console.log(`${plain ? 'python3 -m http.server' : 'scripts/serve_web.py'}, ${dir}, medians of ${runs}:`);
  const show = (label, key, unit = 'ms') => {
    const values = loads.map(l => l[key]);
    console.log(`  ${label.padEnd(26)} ${median(values).toFixed(0).padStart(6)} ${unit}  (${values.map(v => v.toFixed(0)).join(', ')})`);
  };
  show('first frame', 'first');
  show('bytes before it', 'before', 'KiB');
  show('first tap accepted', 'accepted');
  show('level 1 built', 'built');
  show('level 1 playable', 'playable');
  show('held under the overlay', 'held');
} finally {
  await browser.close();
  await server.close();
}
