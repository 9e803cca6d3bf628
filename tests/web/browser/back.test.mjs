// The browser's back button is the game's back key: each back sends one and
// the page stays (also during a fade, when the game ignores it). Once the
// exit warning is confirmed the page shows one clean "closed" screen, the
// next back leaves the page, and "Play again" starts the game anew.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { GamePage, fade, openLevelOne, smallPhone, waitForGame, withBrowser } from './game_page.mjs';

async function back(game) {
  await game.page.goBack();
  await game.waitFrames(2);
}

test('back is the back key, the page stays until the game has closed', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext(smallPhone);
    await (await context.newPage()).goto(url + 'blank.html');  // where the player came from
    const game = new GamePage((await context.pages())[0]);
    await game.page.goto(url + '?log=debug');
    await waitForGame(game, 60);
    const entries = await game.page.evaluate(() => history.length);

    await game.tap(160, 300);  // the first touch: the page keeps its entry from now on
    await game.waitFrames(fade);
    assert.equal(await game.page.evaluate(() => history.length), entries + 1);
    await openLevelOne(game, { fromMap: true });

    await back(game);  // level -> map
    await game.waitFrames(fade);
    assert.equal(await game.page.evaluate(() => history.length), entries + 1, 'the entry is back');
    await openLevelOne(game, { fromMap: true });  // so this was the map

    // During the fade to the map the game takes no key; the entry is kept all the same.
    await back(game);
    await back(game);
    await game.waitFrames(fade);
    assert.equal(await game.page.evaluate(() => history.state && history.state.backEntry), true);
    await openLevelOne(game, { fromMap: true });  // one back reached the game: the map

    await back(game);  // level -> map
    await game.waitFrames(fade);
    await back(game);  // map -> home page
    await game.waitFrames(fade);
    await back(game);  // the exit warning
    await game.waitFrames(30);
    const H = (await game.view()).designHeight;
    const confirm = await game.toPage(160, H / 2 - 60);  // its confirm button: the game ends, no frame follows
    await game.page.touchscreen.tap(confirm.x, confirm.y);
    await game.page.waitForSelector('#notice.cover', { state: 'visible', timeout: 30_000 });
    assert.match(await game.page.textContent('#notice'), /Nolva Game has closed\./);
    assert.equal(await game.page.isHidden('#canvas'), true, 'nothing of the last frame shows');
    assert.equal(await game.page.evaluate(() => history.state), null, 'the entry is gone');
    await game.screenshot('closed.png');
    assert.deepEqual(game.errors, []);

    await game.page.click('#notice button');  // play again
    await waitForGame(game, 30);
    assert.equal(await game.page.isHidden('#notice'), true);
    await game.page.goBack();  // the page has no entry of its own yet: back leaves it
    assert.match(game.page.url(), /blank\.html$/);
  });
});
