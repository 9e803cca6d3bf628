// A page's address is anybody's link: it may ask only for the options the
// game lets a link ask for. One it may not (the autoplayer would play the
// player's levels for them), one the game does not have, a damaged sky code
// or a day that does not exist is refused in a player's words (the reason
// goes to the console), and the game starts as it would without it. The
// address is read once: the fragment is gone afterwards, so a reload starts
// plainly.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { GamePage, openLevelOne, waitForGame, withBrowser } from './game_page.mjs';

const tooMuch = 'This link asks for something the game does not do.';
const damaged = 'This sky link is damaged. Ask for the link again.';

test('links the game refuses are said in words, the game plays without them', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true });
    const cases = [['autoplay', tooMuch, /a link may not ask for --autoplay/],
                   ['frames=3', tooMuch, /the game has no option --frames/],
                   ['sky=AAAAAA AAAA', damaged, /--sky: the code is refused/],
                   ['daily=2025-02-30', 'There is no sky for that day.', /--daily wants a date that exists/]];
    for (const [fragment, words, reason] of cases) {
      const game = await GamePage.open(context, url, { fragment });
      await waitForGame(game, 60);
      assert.equal(await game.page.textContent('#notice p'), words);
      assert.ok(game.problems.some(line => reason.test(line)), `the reason in the console: ${reason}`);
      // Each word on one line (the notice's narrow box breaks only between words).
      const broken = await game.page.evaluate(() => {
        const text = document.querySelector('#notice p').firstChild;
        const words = [];
        for (const found of text.data.matchAll(/\S+/g)) {
          const range = document.createRange();
          range.setStart(text, found.index);
          range.setEnd(text, found.index + found[0].length);
          if (range.getClientRects().length > 1) words.push(found[0]);
        }
        return words;
      });
      assert.deepEqual(broken, []);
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
