// A landscape window on a desktop shows the portrait view centred, black
// bars beside it; a press on a bar is not a touch of the game. A phone held
// sideways asks to be turned upright, the game in the background meanwhile.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { GamePage, browserFrames, fade, phone, waitForGame, withBrowser } from './game_page.mjs';
import { meanBrightness } from './png.mjs';

test('a 1280 x 720 page shows the 3:4 portrait view between bars', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const game = await GamePage.open(context, url);
    await waitForGame(game, 60);
    const view = await game.view();
    assert.deepEqual([view.x, view.y, view.width, view.height], [370, 0, 540, 720]);
    assert.equal(view.designHeight, 427);
    const shot = await game.screenshot('landscape.png');
    assert.ok(meanBrightness(shot, 0, 0, 368, 720) < 1, 'left bar is black');
    assert.ok(meanBrightness(shot, 912, 0, 1280, 720) < 1, 'right bar is black');
    assert.ok(meanBrightness(shot, 372, 0, 908, 720) > 10, 'the view is drawn');

    // A click on a bar is dropped: the home page stays (its touch would open the map).
    const mark = game.lines.length;
    await game.page.mouse.click(100, 360);
    await game.waitFrames(fade);
    await game.page.mouse.click(640, 360);  // now a real touch of the home page
    await game.waitFrames(fade);
    await game.page.mouse.click(...Object.values(await game.toPage(150, 38 * 427 / 480 + 44)));
    await game.waitForLine(/GameLayer::initLevelLayer/, { from: mark });

    // A resize keeps the design size and rescales the view: a 600 x 1000
    // window would be 320 x 534 units, so the view keeps its 320 x 427 shape.
    await game.page.setViewportSize({ width: 600, height: 1000 });
    await game.waitFrames(5);
    const resized = await game.view();
    assert.equal(resized.designHeight, 427);
    assert.equal(resized.width, 600);
    assert.ok(Math.abs(resized.height - 600 * 427 / 320) < 1, `height ${resized.height}`);
    assert.ok(Math.abs(resized.y - (1000 - resized.height) / 2) < 1, 'centred');
    assert.deepEqual(game.glErrors(), []);
  });
});


test('a phone held sideways asks to be turned upright; the game waits in the background', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext({ ...phone, viewport: { width: 844, height: 390 } });
    const game = await GamePage.open(context, url);
    // Opened sideways: the game starts in the background, nothing is drawn.
    await game.page.waitForSelector('#turn', { state: 'visible', timeout: 60_000 });
    await browserFrames(game.page, 30);
    assert.equal(await game.frames(), 0, 'no game frame while sideways');
    assert.match(await game.page.textContent('#turn'), /Turn your phone upright/);
    await game.screenshot('landscape_phone.png');

    await game.page.setViewportSize({ width: 390, height: 844 });
    await waitForGame(game, 30);
    assert.equal(await game.page.isHidden('#turn'), true);
    const view = await game.view();
    assert.deepEqual([view.x, view.y, view.width, view.height], [0, 0, 390, 844], 'upright, the view is the page');

    await game.page.setViewportSize({ width: 844, height: 390 });
    await game.page.waitForSelector('#turn', { state: 'visible' });
    const sideways = await game.frames();
    await browserFrames(game.page, 30);
    assert.equal(await game.frames(), sideways, 'turned sideways again: the game waits');
    await game.page.setViewportSize({ width: 390, height: 844 });
    await game.waitFrames(10);
    assert.deepEqual(game.errors, []);
  });
});
