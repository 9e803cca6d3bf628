// The home page draws in the browser, with no GL error, on a phone-shaped page.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { GamePage, waitForGame, withBrowser } from './game_page.mjs';
import { meanBrightness } from './png.mjs';

test('the home page draws with no GL error, crisp on a 2x screen', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true });
    const game = await GamePage.open(context, url);
    await waitForGame(game, 60);
    const view = await game.view();
    assert.deepEqual([view.x, view.y, view.width, view.height], [0, 0, 360, 640], 'a phone-shaped page is all view');
    assert.deepEqual([view.pixelWidth, view.pixelHeight, view.designHeight], [720, 1280, 569]);
    const shot = await game.screenshot('home.png');
    // A night sky: dark but not black, with the bright logo in the upper half.
    assert.deepEqual([shot.width, shot.height], [720, 1280]);
    const sky = meanBrightness(shot, 0, 0, 720, 1280);
    assert.ok(sky > 10 && sky < 120, `mean brightness ${sky}`);
    assert.ok(meanBrightness(shot, 120, 320, 600, 520) > sky + 10, 'the logo is brighter than the sky');
    assert.deepEqual(game.glErrors(), []);
    assert.deepEqual(game.errors, []);
    assert.equal(await game.page.title(), 'Nolva Game');
  });
});

test('the install sheet\'s shot: the home page on a phone held upright', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
    const game = await GamePage.open(context, url);
    await waitForGame(game, 120);  // "TOUCH SKY" shown
    // packaging/screenshots/web/phone.png, which the manifest lists, is a copy of this one.
    const shot = await game.screenshot('manifest_phone.png');
    assert.deepEqual([shot.width, shot.height], [390, 844]);
    assert.deepEqual(game.errors, []);
  });
});
