// After one visit the game is kept by its service worker: with the server
// gone the page starts and level 1 plays. A new version on the server is
// fetched in the background and used from the visit after; the visit that
// fetched it runs the old one whole.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { GamePage, launchBrowser, openLevelOne, pageDir, smallPhone, servePage, solveLevelOne, waitForGame } from './game_page.mjs';

const source = new URL('../../../', import.meta.url).pathname;

// Waits until this visit's service worker is active and every file is kept.
async function keptForNextVisits(game) {
  await game.page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  await game.page.waitForFunction(() => Module.allKept, null, { timeout: 60_000, polling: 100 });
}

// Keeps this page's service worker registration in the page as `kept`: its
// workers and their states are live, for until() to watch.
async function watchRegistration(game) {
  const found = await game.page.evaluate(() => navigator.serviceWorker.getRegistration().then(r => !!(window.kept = r)));
  assert.ok(found, 'a service worker is registered');
}

// Waits until `check` (run in the page) is true.
const until = (game, check) => game.page.waitForFunction(check, null, { timeout: 60_000, polling: 100 });

test('with its server gone, the page starts from what the first visit kept and plays level 1', async () => {
  let server, browser;
  try {
    server = await servePage();
    browser = await launchBrowser();
    const context = await browser.newContext(smallPhone);
    let game = await GamePage.open(context, server.url);
    await waitForGame(game, 30);
    await keptForNextVisits(game);
    await game.page.close();
    await server.close();  // not the browser's offline switch: the server is really gone

    game = await GamePage.open(context, server.url);
    await waitForGame(game, 30);
    await game.screenshot('offline_start.png');
    await openLevelOne(game);
    await solveLevelOne(game);
    assert.equal(await game.stored('levelStar1'), '3');
    assert.deepEqual(game.errors, []);
    assert.deepEqual(game.problems, []);
  } finally {
    await browser?.close();
    await server?.close();
  }
});

test('a first visit left a second after level 1 was won: offline, level 1 plays, what was never kept is said only when needed', async () => {
  let server, browser;
  try {
    server = await servePage();
    browser = await launchBrowser();
    const context = await browser.newContext(smallPhone);
    let game = new GamePage(await context.newPage());
    // The music never comes on that visit.
    await game.page.route(/\/music\.[0-9a-f]{12}\.pack$/, route => route.abort('connectionfailed'));
    await game.page.goto(server.url + '?log=debug');
    await waitForGame(game, 30);
    await game.page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 60_000 });  // claimed
    await openLevelOne(game);
    await solveLevelOne(game);
    await game.waitFrames(60);
    await game.page.close();
    await server.close();

    game = await GamePage.open(context, server.url);
    await waitForGame(game, 30);
    await openLevelOne(game);
    await solveLevelOne(game);
    assert.equal(await game.stored('levelStar1'), '3');
    assert.equal(await game.page.isHidden('#message'), true, 'the music is not needed to play');
    assert.deepEqual(game.errors, []);
  } finally {
    await browser?.close();
    await server?.close();
  }
});

// The page of this build again, made by the same tool under another version;
// served raw, as nothing is gained compressing what crosses no network.
function nextVersion(out) {
  const parts = join(pageDir, '..', 'page_parts');
  execFileSync('python3', [join(source, 'src/web/make_page.py'), '--facts', join(parts, 'page_facts.json'),
    '--js', join(parts, 'nolva.js'), '--wasm', join(parts, 'nolva.wasm'), '--assets', join(source, 'assets'),
    '--icons', join(source, 'packaging/icons/web'), '--version', '9.9.9-next', '--uncompressed', '--out', out]);
}

test('a new version is fetched in the background and taken on the next visit', async () => {
  const version = game => game.page.evaluate(() => page.version);
  const caches = game => game.page.evaluate(() => window.caches.keys());
  let scratch, server, browser;
  try {
    scratch = mkdtempSync(join(tmpdir(), 'nolva-next-'));
    const next = join(scratch, 'page');
    nextVersion(next);
    server = await servePage();
    browser = await launchBrowser();
    const context = await browser.newContext(smallPhone);
    let game = await GamePage.open(context, server.url);
    await waitForGame(game, 10);
    await keptForNextVisits(game);
    const first = await version(game);
    await game.page.close();
    await server.close();
    server = await servePage(next, { port: server.port });  // the same address, the new version

    // The visit that finds the new version plays the one it was kept with...
    game = await GamePage.open(context, server.url);
    await waitForGame(game, 10);
    assert.equal(await version(game), first);
    await watchRegistration(game);
    await until(game, () => !!kept.waiting);
    assert.equal(await version(game), first, 'a running page never switches');
    await game.page.close();

    // ...the next one plays the new one, and the old one is no longer kept.
    game = await GamePage.open(context, server.url);
    await waitForGame(game, 10);
    assert.equal(await version(game), '9.9.9-next');
    await keptForNextVisits(game);
    await watchRegistration(game);
    await until(game, () => kept.active && kept.active.state === 'activated');  // the old cache dropped on the way
    const names = await caches(game);
    assert.equal(names.length, 1, names.join(', '));
    assert.match(names[0], /^nolva-sky-9\.9\.9-next-[0-9a-f]{12}$/);
    assert.deepEqual(game.errors, []);
  } finally {
    await browser?.close();
    await server?.close();
    if (scratch) rmSync(scratch, { recursive: true, force: true });
  }
});
