// Installing: the page links a web app manifest whose icons (192 and 512
// pixels, one maskable) and favicon load, with a shortcut for each option of
// the game a link may ask for, and Chromium finds the page installable. The
// page asks once that its storage be kept, when progress exists. Over a
// network address (not a secure context) the page plays without any of it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { GamePage, launchBrowser, launchProfile, openLevelOne, pageDir, smallPhone, servePage, solveLevelOne,
         waitForGame, withBrowser } from './game_page.mjs';
import { decodePng } from './png.mjs';

const facts = JSON.parse(readFileSync(join(pageDir, '..', 'page_parts', 'page_facts.json'), 'utf8'));

// The bytes of `path` as the page fetches them, with the answer's status and type.
async function fetched(game, path) {
  const { status, type, bytes } = await game.page.evaluate(async p => {
    const response = await fetch(p);
    return { status: response.status, type: response.headers.get('Content-Type'),
             bytes: Array.from(new Uint8Array(await response.arrayBuffer())) };
  }, path);
  return { status, type, bytes: Buffer.from(bytes) };
}

test('the manifest, its icons and the favicon load, and the page is installable', async () => {
  let server, profile, context;
  try {
    server = await servePage();
    profile = mkdtempSync(join(tmpdir(), 'nolva-profile-'));
    context = await launchProfile(profile, smallPhone);  // a private window is never installable
    const game = await GamePage.open(context, server.url);
    await waitForGame(game, 30);
    const manifestPath = await game.page.getAttribute('link[rel=manifest]', 'href');
    const manifest = JSON.parse((await fetched(game, manifestPath)).bytes.toString());
    assert.equal(manifest.name, 'Nolva Game');
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
    assert.equal(manifest.orientation, 'portrait');
    assert.equal(manifest.theme_color, await game.page.getAttribute('meta[name=theme-color]', 'content'));
    const icons = manifest.icons.map(icon => [icon.sizes, icon.purpose]);
    assert.deepEqual(icons, [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]);
    assert.match(manifest.description, /rings/);
    assert.ok(manifest.screenshots.length > 0, 'a shot for the install sheet');
    for (const icon of [...manifest.icons, ...manifest.screenshots]) {
      const { status, type, bytes } = await fetched(game, icon.src);
      assert.equal(status, 200, icon.src);
      assert.equal(type, 'image/png');
      const png = decodePng(bytes);
      assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
    }
    // A shortcut for every option a link may ask for that names one (the sky of the day, the editor).
    const expected = facts.pageOptions.filter(option => option.shortcut).map(option => [option.shortcut, './#' + option.name]);
    assert.deepEqual(manifest.shortcuts.map(s => [s.name, s.url]), expected);

    for (const favicon of [await game.page.getAttribute('link[rel=icon]', 'href'), 'favicon.ico']) {
      const { status, bytes } = await fetched(game, favicon);
      assert.equal(status, 200, favicon);
      assert.ok(bytes.length > 100, favicon);
    }
    const cdp = await context.newCDPSession(game.page);
    const parsed = await cdp.send('Page.getAppManifest');
    assert.deepEqual(parsed.errors, []);
    await game.page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.map(e => e.errorId), []);
    assert.deepEqual(game.errors, []);
  } finally {
    await context?.close();
    await server?.close();
    if (profile) rmSync(profile, { recursive: true, force: true });
  }
});

test('the browser is asked once to keep the storage, once there is progress', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext(smallPhone);
    await context.addInitScript(() => {
      window.persistAsked = 0;
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => { ++window.persistAsked; return persist(); };
    });
    const game = await GamePage.open(context, url);
    await waitForGame(game, 60);
    await openLevelOne(game);
    assert.equal(await game.page.evaluate(() => persistAsked), 0, 'no progress yet');
    await solveLevelOne(game);  // saves its stars
    await game.waitFrames(5);
    assert.equal(await game.page.evaluate(() => persistAsked), 1);
  });
});

test('over a network address the page is no secure context: it plays, nothing is kept or installed', async () => {
  let server, browser;
  try {
    server = await servePage();
    // A name for 127.0.0.1 that is not "localhost": the page is an insecure one, as over --lan.
    browser = await launchBrowser(['--host-resolver-rules=MAP phone.test 127.0.0.1']);
    const context = await browser.newContext(smallPhone);
    const game = await GamePage.open(context, `http://phone.test:${server.port}/`);
    await waitForGame(game, 60);
    assert.equal(await game.page.evaluate(() => window.isSecureContext), false);
    await openLevelOne(game);
    assert.equal(await game.page.evaluate(() => 'serviceWorker' in navigator), false);
    assert.deepEqual(game.errors, []);
    assert.deepEqual(game.problems, []);
  } finally {
    await browser?.close();
    await server?.close();
  }
});
