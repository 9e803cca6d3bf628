// A player's first visit and a return: a tap opens the map, spot 1 is solved
// with two finger drags for 3 stars (and not one console error or warning),
// the result is in the browser's storage and the game still knows it after
// a reload; the back keys lead back. The screen is kept on while a level is
// played, not while it is paused or left.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { GamePage, fade, openLevelOne, solveLevelOne, waitForGame, withBrowser } from './game_page.mjs';

// Design units on a 360 x 640 page (320 x 569): spot 2 of the map as it opens.
const spot2 = { x: 165, y: 183 };
const H = 569;  // the design height of that page
const awake = game => game.page.evaluate(() => !!(window.Module.wakeLock && Module.wakeLock.wanted));

test('spot 1 played to 3 stars by touch, kept over a reload, back keys', async () => {
  await withBrowser(async ({ browser, url }) => {
    // A phone's screen: touch and two device pixels to a CSS pixel.
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true });
    let game = await GamePage.open(context, url);
    await waitForGame(game, 60);

    await game.tap(160, 300);  // the home page: a touch opens the map
    await game.waitFrames(fade);
    await game.screenshot('map.png');
    let mark = game.lines.length;
    await game.tap(spot2.x, spot2.y);  // locked on a first visit
    await game.waitFrames(30);
    assert.equal(game.lines.slice(mark).find(l => /GameLayer::initLevelLayer/.test(l)), undefined, 'spot 2 is locked');

    assert.equal(await awake(game), false, 'the map lets the screen dim');
    await openLevelOne(game, { fromMap: true });
    assert.equal(await awake(game), true, 'a level keeps the screen on');

    await solveLevelOne(game, { screenshot: 'level1_linked.png' });
    await game.waitFrames(36 + fade + 60);  // closing animation, fade, the stars land
    await game.screenshot('level1_solved.png');
    assert.equal(await awake(game), false, 'the result screen lets it dim');

    assert.equal(await game.stored('levelStar1'), '3');
    assert.equal(await game.stored('Prize'), '1', 'the first 3-star win gives a gem');
    assert.equal(await game.stored('LastLevel'), '2');
    assert.deepEqual(game.glErrors(), []);
    assert.deepEqual(game.errors, []);
    assert.deepEqual(game.problems, [], 'no console error or warning: none from the drags either');

    // A reload: the game reads its progress back; spot 2 now opens.
    await game.page.close();
    game = await GamePage.open(context, url);
    await waitForGame(game, 60);
    await game.tap(160, 300);
    await game.waitFrames(fade);
    mark = game.lines.length;
    await game.tap(spot2.x, spot2.y);
    await game.waitForLine(/GameLayer::initLevelLayer/, { from: mark });
    await game.waitForLine(/Lv\.2\b/, { from: mark });
    await game.waitFrames(fade);

    // Escape in a level goes back to the map: spot 2 opens again from there.
    await game.key('Escape');
    await game.waitFrames(fade);
    mark = game.lines.length;
    await game.tap(spot2.x, spot2.y);
    await game.waitForLine(/GameLayer::initLevelLayer/, { from: mark });
    await game.waitFrames(fade);

    // Backspace is not the back key (the sky editor deletes with it): the
    // level stays, and its pause button answers. Escape twice: the map, then
    // the home page, whose touch opens the map once more.
    mark = game.lines.length;
    await game.key('Backspace');
    await game.waitFrames(fade);
    assert.equal(await awake(game), true);
    await game.tap(30, H - 30);
    await game.waitForLine(/GameScene::gamePause/, { from: mark });
    await game.waitFrames(5);
    assert.equal(await awake(game), false, 'paused: the screen may dim');
    await game.key('Escape');
    await game.waitFrames(fade);
    await game.key('Escape');
    await game.waitFrames(fade);
    await openLevelOne(game);
    assert.equal(await game.stored('levelStar1'), '3', 'nothing was lost on the way');
    assert.deepEqual(game.glErrors(), []);
    assert.deepEqual(game.errors, []);
  });
});
