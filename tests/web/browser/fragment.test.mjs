// The game's own options reach a page through the address's fragment, read
// with the same table as the program's command line; one the game does not
// offer is reported and the game starts as it would without it.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { GamePage, waitForGame, withBrowser } from './game_page.mjs';

test('#autoplay starts the autoplayer, an unknown option is left out', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
    const played = await GamePage.open(context, url, { fragment: 'autoplay' });
    await played.waitForLine(/GameLayer::initLevelLayer/, { maxFrames: 900 });
    await played.page.close();

    const bogus = await GamePage.open(context, url, { fragment: 'frames=3' });
    await bogus.waitForLine(/asks for --frames, which the game does not offer/);
    await waitForGame(bogus, 60);
    assert.equal(bogus.lines.some(line => /GameLayer::initLevelLayer/.test(line)), false, 'nobody plays');
    assert.deepEqual(bogus.errors, []);
  });
});
