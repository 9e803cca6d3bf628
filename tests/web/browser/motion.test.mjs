// A browser that asks for reduced motion (prefers-reduced-motion: reduce):
// the home page's tap leads to the map by a 12-frame cross-fade, so a tap on
// spot 1 soon after opens the level; without the setting the same tap comes
// during the one-second fade and is ignored.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { GamePage, smallPhone, spot1, waitForGame, withBrowser } from './game_page.mjs';

test('reduced motion: a short cross-fade to the map, taps held only while it runs', async () => {
  await withBrowser(async ({ browser, url }) => {
    for (const [reducedMotion, opens] of [['reduce', true], ['no-preference', false]]) {
      const context = await browser.newContext({ ...smallPhone, reducedMotion });
      const game = await GamePage.open(context, url);
      await waitForGame(game, 60);
      const start = await game.frames();
      await game.tap(160, 300);  // the home page: a touch opens the map
      if (reducedMotion === 'reduce') await game.screenshot('reduced_motion_map.png');
      await game.waitFrames(14);
      const mark = game.lines.length;
      await game.tap(spot1.x, spot1.y);
      const tapped = (await game.frames()) - start;
      assert.ok(tapped < 55, `${reducedMotion}: the second tap came ${tapped} frames after the first, inside the long fade`);
      await game.waitFrames(30);
      const opened = game.lines.slice(mark).some(l => /GameLayer::initLevelLayer/.test(l));
      assert.equal(opened, opens, `${reducedMotion}: spot 1 ${opens ? 'opens' : 'stays'} ${tapped} frames after the first tap`);
      assert.deepEqual(game.glErrors(), []);
      assert.deepEqual(game.errors, []);
      await context.close();
    }
  });
});
