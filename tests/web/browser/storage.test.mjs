// Saved progress in localStorage is read the way the desktop reads its
// store: numbers with spaces around them count, damaged text reads as the
// default, and the game repairs what it repairs on the desktop.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { GamePage, fade, waitForGame, withBrowser } from './game_page.mjs';

const spot2 = { x: 165, y: 183 };  // on a 360 x 640 page, the map as it opens

async function openWithStored(context, url, values) {
  const seed = await context.newPage();
  await seed.goto(url + 'blank.html');  // same origin (a page the server has not: its 404), no game there
  await seed.evaluate(v => {
    localStorage.clear();
    for (const [key, value] of Object.entries(v)) localStorage.setItem('nolva-sky/' + key, value);
  }, values);
  await seed.close();
  const game = await GamePage.open(context, url);
  await waitForGame(game, 60);
  await game.tap(160, 300);
  await game.waitFrames(fade);
  return game;
}

test('stored text is read as on the desktop', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true });
    let game = await openWithStored(context, url, { LastLevel: ' 2 ', levelStar1: 'three', Sound: 'maybe' });
    const mark = game.lines.length;
    await game.tap(spot2.x, spot2.y);
    await game.waitForLine(/Lv\.2\b/, { from: mark });
    assert.equal(await game.stored('levelStar1'), 'three', 'a value is only read, never rewritten by reading');
    await game.page.close();

    game = await openWithStored(context, url, { LastLevel: '-5' });
    assert.equal(await game.stored('LastLevel'), '1', 'an unlock mark below 1 is repaired to 1');
    assert.deepEqual(game.errors, []);
  });
});

test('a browser that refuses to save: one error line, the game plays on', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true });
    // Storage full (or switched off): every write throws, as browsers do.
    await context.addInitScript(() => {
      Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
    });
    const game = await GamePage.open(context, url);
    await waitForGame(game, 60);
    await game.tap(160, 300);  // the map repairs the unlock mark: a refused write
    await game.waitFrames(fade);
    const mark = game.lines.length;
    await game.tap(150, 89);  // spot 1 still opens
    await game.waitForLine(/GameLayer::initLevelLayer/, { from: mark });
    const refused = game.lines.filter(line => /the browser refused to save/.test(line));
    assert.equal(refused.length, 1, refused.join('\n'));
    assert.deepEqual(game.errors, []);
  });
});
