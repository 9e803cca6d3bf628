// The release files in Chromium (run by check_package.py): the web archive,
// unpacked and served, draws the game; the unpacked .deb's menu entry finds
// its icon by name in the hicolor theme, drawn the way a menu shows it.
// SKY_PAGE_DIR is the unpacked archive's folder, SKY_PACKAGE_ROOT the .deb's
// unpacked root, SKY_SCREENSHOT_DIR where the pictures go.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import { join, relative } from 'node:path';
import { pathToFileURL } from 'node:url';

import { GamePage, launchBrowser, screenshotDir, waitForGame, withBrowser } from '../web/browser/game_page.mjs';
import { decodePng, meanBrightness } from '../web/browser/png.mjs';

test('the unpacked web archive draws its first frames with no error', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true });
    const game = await GamePage.open(context, url);
    await waitForGame(game);
    const shot = await game.screenshot('web-archive.png');
    assert.ok(meanBrightness(shot, 0, 0, shot.width, shot.height) > 10, 'the sky is drawn, not a black page');
    assert.deepEqual(game.glErrors(), []);
    assert.deepEqual(game.errors, []);
  });
});

test('the unpacked index.html opened from the disk says it must be served, and how', async () => {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 360, height: 640 } });
    await page.goto(pathToFileURL(join(process.env.SKY_PAGE_DIR, 'index.html')).href);
    await page.waitForSelector('#message:not([hidden])');
    const text = await page.textContent('#message p');
    assert.match(text, /must be served/);
    assert.match(text, /serve_web\.py/);
    assert.doesNotMatch(text, /could not be downloaded/);
    await page.screenshot({ path: join(screenshotDir, 'web-archive-from-disk.png') });
  } finally {
    await browser.close();
  }
});

test('the web archive holds its README, LICENSE and server', async () => {
  const dir = process.env.SKY_PAGE_DIR;
  const readme = await readFile(join(dir, 'README'), 'utf8');
  for (const point of [/static/, /\.br/, /\.gz/, /https/, /localhost/, /serve_web\.py/])
    assert.match(readme, point);
  assert.match(await readFile(join(dir, 'LICENSE'), 'utf8'), /MIT AND CC-BY-4.0 AND OFL-1.1/);
  assert.match(await readFile(join(dir, 'serve_web.py'), 'utf8'), /^#!\/usr\/bin\/env python3/);
});

/// The keys of a desktop entry's main group.
function desktopEntry(text) {
  const main = text.split(/^\[/m).find(group => group.startsWith('Desktop Entry]'));
  return Object.fromEntries(main.split('\n').filter(line => line.includes('=')).map(line => {
    const at = line.indexOf('=');
    return [line.slice(0, at), line.slice(at + 1)];
  }));
}

/// The file an icon theme lookup gives for `name` at `size` in the root's
/// hicolor theme: that size, else the scalable one, else the nearest larger,
/// else the nearest smaller; null when the theme has no icon of that name.
async function lookUpIcon(root, name, size) {
  const theme = join(root, 'usr/share/icons/hicolor');
  const found = [];
  for (const folder of await readdir(theme)) {
    for (const ext of ['png', 'svg']) {
      const file = join(theme, folder, 'apps', `${name}.${ext}`);
      if (!(await readFile(file).then(() => true, () => false))) continue;
      const fixed = /^(\d+)x\1$/.exec(folder);
      found.push({ file, size: fixed ? Number(fixed[1]) : Infinity, ext });
    }
  }
  const rank = icon => (icon.size === size ? 0 : icon.size === Infinity ? 1 : icon.size > size ? 2 + icon.size : 1e6 - icon.size);
  found.sort((a, b) => rank(a) - rank(b));
  return found[0] ?? null;
}

async function dataUrl(icon) {
  const type = icon.ext === 'svg' ? 'image/svg+xml' : 'image/png';
  return `data:${type};base64,${(await readFile(icon.file)).toString('base64')}`;
}

test("the menu entry's icon is found by its name in the hicolor theme", async () => {
  const root = process.env.SKY_PACKAGE_ROOT;
  assert.ok(root, 'SKY_PACKAGE_ROOT names the unpacked package');
  const entry = desktopEntry(await readFile(join(root, 'usr/share/applications/nolva-sky.desktop'), 'utf8'));
  assert.ok(entry.Icon && !entry.Icon.includes('/'), `the entry names its icon, not a path: ${entry.Icon}`);
  // A menu's list (48 pixels) and an application grid (96) ask the theme.
  const small = await lookUpIcon(root, entry.Icon, 48);
  const large = await lookUpIcon(root, entry.Icon, 96);
  assert.ok(small && large, `no icon named ${entry.Icon} in the hicolor theme`);
  assert.equal(small.size, 48, 'the 48 pixel menu takes the 48x48 icon');

  const browser = await launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 480, height: 220 } });
    const escape = text => text.replace(/[&<>"]/g, c => `&#${c.charCodeAt(0)};`);
    await page.setContent(`<!doctype html>
      <style>
        body { margin: 0; background: #2b2d33; font: 14px sans-serif; color: #eee; }
        .menu { display: flex; gap: 24px; padding: 20px; align-items: flex-start; }
        .row { display: flex; gap: 10px; align-items: center; background: #3d4048; border-radius: 6px; padding: 8px 12px; }
        .row small { display: block; color: #aab; }
        .tile { width: 120px; text-align: center; }
        .tile img { width: 96px; height: 96px; }
        p { margin: 0 20px; color: #889; font-size: 12px; }
      </style>
      <div class="menu">
        <div class="row"><img id="small" width="48" height="48" src="${await dataUrl(small)}">
          <div>${escape(entry.Name)}<small>${escape(entry.Comment ?? '')}</small></div></div>
        <div class="tile"><img id="large" src="${await dataUrl(large)}"><div>${escape(entry.Name)}</div></div>
      </div>
      <p>Icon=${escape(entry.Icon)}: ${escape(relative(root, small.file))}, ${escape(relative(root, large.file))}</p>`);
    await page.waitForFunction(() => [...document.images].every(img => img.complete));
    const sizes = await page.evaluate(() => [...document.images].map(img => img.naturalWidth));
    assert.ok(sizes.every(width => width > 0), `the icons decode: ${sizes}`);
    const shot = decodePng(await page.screenshot({ path: join(screenshotDir, 'menu-entry.png') }));
    // The icon is drawn: its night-sky badge stands apart from the menu's grey.
    const menu = meanBrightness(shot, 0, 0, 10, 10);
    const icon = meanBrightness(shot, 40, 40, 64, 64);
    assert.ok(Math.abs(icon - menu) > 3, `the icon shows (menu ${menu}, icon ${icon})`);
  } finally {
    await browser.close();
  }
});
