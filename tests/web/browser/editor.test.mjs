// The sky editor at a phone's size, by touch (and its keys: delete, undo,
// test): a sky of three rings made from nothing, solved in its test play
// with 3 stars, shared as a link (the page's own address and #sky=CODE, on
// the clipboard), then opened from that link in a fresh browser, where a
// friend wins it. Nothing of it touches the map's progress. A damaged link
// is refused in a player's words, its reason in the console.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

import { GamePage, fade, screenshotDir, waitForGame, withBrowser } from './game_page.mjs';

// Design units on a 360 x 640 page (320 x 569); the sky in level units,
// through the game's conversion: x' = x / 2, y' = H / 2 - (y - 392) / 2.
const H = 569;
const level = (x, y) => ({ x: x / 2, y: H / 2 - (y - 392) / 2 });
// Rings A, B and C joined A-B and B-C; stars and hidden stars on those links
// where the answer puts them; starts that light nothing.
const answer = [level(120, 360), level(320, 560), level(520, 360)];
const starts = [level(120, 720), level(320, 740), level(540, 740)];
const stars = [level(220, 460), level(420, 460), level(470, 410)];
const hidden = [level(170, 410), level(270, 510), level(370, 510)];
// The tool bar along the top: 40 units apart from x = 20.
const tool = name => ({ x: 20 + 40 * ['ring', 'link', 'star', 'hidden', 'delete', 'undo', 'test', 'share'].indexOf(name), y: H - 26 });
const doneButton = { x: 160, y: H - 25 };
const resultNext = { x: 160, y: H / 2 };
// A phone's screen at two device pixels to a CSS pixel, touch.
const phoneAt2x = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true };

// Drags the rings of a play home, last first (an earlier ring wins a touch
// within its reach), presses done and waits for the result.
async function solve(game, from) {
  for (let i = from.length - 1; i >= 0; --i) await game.drag(from[i], answer[i]);
  await game.waitFrames(40);  // the done button fades in
  const mark = game.lines.length;
  await game.tap(doneButton.x, doneButton.y);
  await game.waitForLine(/GameLayer::gameWin/, { from: mark });
  await game.waitFrames(36 + fade + 60);  // closing animation, fade, the stars land
}

test('a sky made in the editor by touch is shared by its code and won in a fresh page', async () => {
  await withBrowser(async ({ browser, url }) => {
    const maker = await browser.newContext(phoneAt2x);
    await maker.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(url).origin });
    const game = await GamePage.open(maker, url, { fragment: 'editor' });
    await game.waitForLine(/starting in the sky editor/, { maxFrames: 600 });
    await waitForGame(game, 30);

    for (const p of answer) await game.tap(p.x, p.y);  // the ring tool is chosen at first
    await game.tap(tool('link').x, tool('link').y);
    for (const p of answer) await game.tap(p.x, p.y);  // A, B, C: the links A-B and B-C
    await game.tap(tool('star').x, tool('star').y);
    for (const p of stars) await game.tap(p.x, p.y);
    await game.tap(tool('hidden').x, tool('hidden').y);
    for (const p of hidden) await game.tap(p.x, p.y);
    // The keys: Backspace deletes the hidden star placed last (it is chosen), Ctrl+Z brings it back;
    // were either lost, the sky would lack a hidden star and never give 3.
    await game.key('Backspace');
    await game.key('Control+z');
    await game.tap(tool('ring').x, tool('ring').y);
    for (let i = 0; i < answer.length; ++i) await game.drag(answer[i], starts[i]);
    await game.waitFrames(10);
    await game.screenshot('editor_sky.png');

    let mark = game.lines.length;
    await game.key('t');  // test play
    await game.waitForLine(/GameLayer::initLevelLayer/, { from: mark });
    await game.waitFrames(fade);
    await solve(game, starts);
    await game.tap(resultNext.x, resultNext.y);  // back to the editor
    await game.waitFrames(fade);

    mark = game.lines.length;
    await game.tap(tool('share').x, tool('share').y);
    const line = await game.waitForLine(/sky code: /, { from: mark });
    const code = line.slice(line.indexOf('sky code: ') + 'sky code: '.length).trim();
    assert.match(code, /^[A-Za-z0-9_-]{20,}$/);
    const link = await game.page.evaluate(() => navigator.clipboard.readText());
    assert.equal(link, `${url}?log=debug#sky=${code}`, 'the link is on the clipboard');
    await game.waitFrames(5);
    await game.screenshot('editor_shared.png');  // "Link copied: send it to a friend" 
    await mkdir(screenshotDir, { recursive: true });
    await writeFile(join(screenshotDir, 'editor_link.txt'), link + '\n');
    assert.equal(await game.stored('levelStar1'), null);
    assert.deepEqual(game.glErrors(), []);
    assert.deepEqual(game.errors, []);

    // A friend's phone: a browser of its own, the link opened.
    const friend = await browser.newContext(phoneAt2x);
    const opened = new GamePage(await friend.newPage());
    await opened.page.goto(link);
    await opened.waitForLine(/starting in the sky /, { maxFrames: 600 });
    await opened.waitForLine(/GameLayer::initLevelLayer/);
    await waitForGame(opened, fade);
    await opened.screenshot('opened_sky.png');
    await solve(opened, starts);
    await opened.screenshot('opened_sky_won.png');

    const kept = await opened.page.evaluate(() =>
      Object.keys(localStorage).filter(key => key.startsWith('nolva-sky/')).map(key => [key.slice(10), localStorage.getItem(key)]));
    const best = kept.filter(([key]) => key.startsWith('SkyBest:'));
    assert.deepEqual(best.map(([, value]) => value), ['3'], 'the sky keeps its best stars under its own key');
    assert.deepEqual(kept.filter(([key]) => /^(levelStar|Prize|GemsTip|CostStar)/.test(key)), [], 'no map progress');
    assert.deepEqual(opened.glErrors(), []);
    assert.deepEqual(opened.errors, []);

    // A link whose code lost its end on the way: the reason, and the game from its home page.
    await opened.page.close();  // one game per browser
    const damaged = await GamePage.open(friend, url, { fragment: `sky=${code.slice(0, 30)}` });
    await damaged.waitForLine(/--sky: the code is refused: damaged sky code/, { maxFrames: 600 });
    await waitForGame(damaged, 30);
    assert.equal(await damaged.page.textContent('#notice p'), 'This sky link is damaged. Ask for the link again.');
    assert.equal(damaged.lines.some(l => /starting in the sky/.test(l)), false);
  });
});
