// Level 1 played by the keyboard alone (page.keyboard): Enter opens the map
// and plays its next level, Tab and Enter pick each ring up, the arrows carry
// it to its answer (4 units a press, Shift 1), Enter puts it down, Tab
// reaches the done button: 3 stars, as by touch, with no console error.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { GamePage, fade, levelOne, waitForGame, withBrowser } from './game_page.mjs';

// The arrows that carry a ring by `d` design units on one axis (the page's y grows down, the game's up).
function arrows(d, less, more) {
  const keys = [];
  let left = d;
  while (Math.abs(left) >= 4) { keys.push(left < 0 ? less : more); left -= Math.sign(left) * 4; }
  while (Math.abs(left) > 0.501) { keys.push('Shift+' + (left < 0 ? less : more)); left -= Math.sign(left); }
  return keys;
}

test('level 1 by the keyboard alone: 3 stars', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
    const game = await GamePage.open(context, url);
    await waitForGame(game, 60);
    const press = async (key, frames = 2) => { await game.page.keyboard.press(key); await game.waitFrames(frames); };

    await press('Enter', fade);  // the home page's Play
    let mark = game.lines.length;
    await press('Enter');  // the map's focus starts on the next level: spot 1
    await game.waitForLine(/GameLayer::initLevelLayer/, { from: mark });
    await game.waitFrames(fade);

    const { rings, answers } = levelOne((await game.view()).designHeight);
    await press('Tab');  // shows the focus on ring 1
    for (const i of [0, 1]) {
      if (i) await press('Tab');
      await press('Enter');
      for (const key of [...arrows(answers[i].x - rings[i].x, 'ArrowLeft', 'ArrowRight'),
                         ...arrows(answers[i].y - rings[i].y, 'ArrowDown', 'ArrowUp')]) {
        await game.page.keyboard.press(key);
      }
      await press('Enter');
    }
    await game.waitFrames(40);  // the done button fades in
    await game.screenshot('level1_keys_linked.png');
    for (let i = 0; i < 6 && !game.lines.slice(mark).some(l => /focus on Done/.test(l)); ++i) await press('Tab');
    mark = game.lines.length;
    await press('Enter');
    await game.waitForLine(/GameLayer::gameWin/, { from: mark });
    await game.waitFrames(36 + fade + 60);
    assert.equal(await game.stored('levelStar1'), '3');
    assert.deepEqual(game.errors, []);
    assert.deepEqual(game.problems, []);
  });
});
