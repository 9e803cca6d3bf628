// A page's address is anybody's link: it may ask only for the options the
// game lets a link ask for. One it may not (the autoplayer would play the
// player's levels for them), or one the game does not have, is refused in
// words, and the game starts as it would without it. The address is read
// once: the fragment is gone afterwards, so a reload starts plainly.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { GamePage, openLevelOne, waitForGame, withBrowser } from './game_page.mjs';

test('#autoplay and #frames=3 are refused in the page, the game plays without them', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true });
    const cases = [['autoplay', /left out: a link may not ask for --autoplay/],
                   ['frames=3', /the game has no option --frames/]];
    for (const [fragment, reason] of cases) {
      const game = await GamePage.open(context, url, { fragment });
      await waitForGame(game, 60);
      assert.match(await game.page.textContent('#notice'), reason);
      assert.equal(await game.page.evaluate(() => location.hash), '', 'the fragment is read once');
      assert.equal(await game.page.evaluate(() => location.search), '?log=debug', 'the rest of the address stays');
      assert.equal(game.lines.some(line => /GameLayer::initLevelLayer/.test(line)), false, 'nobody plays');
      await game.page.click('#notice button');
      assert.equal(await game.page.isHidden('#notice'), true);
      await openLevelOne(game);  // the home page and the map take touches as ever
      assert.deepEqual(game.errors, []);
      await game.page.close();
    }
  });
});
