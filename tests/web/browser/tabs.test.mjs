// Tabs: two never both play (the second says the game is open elsewhere and
// starts once the first one is closed); a hidden tab is in the background.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { GamePage, browserFrames, waitForGame, withBrowser } from './game_page.mjs';

test('a second tab waits for the first one', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
    const first = await GamePage.open(context, url);
    await waitForGame(first, 10);
    const second = await GamePage.open(context, url);
    await second.page.waitForFunction(() => window.Module && Module.lockBusy === true, null, { timeout: 60_000 });
    await first.page.bringToFront();  // a page in the background draws no frames
    await first.waitFrames(30);
    assert.equal(await second.frames(), 0, 'the second tab draws nothing');
    assert.match(await second.page.textContent('#notice'), /already open in another tab/);

    await first.page.close();
    await waitForGame(second, 10);
    assert.equal(await second.page.isHidden('#notice'), true);
  });
});

// Headless Chromium keeps every tab "visible", so the page is told it is
// hidden the way a browser tells it: document.hidden and a visibilitychange.
async function setHidden(page, hidden) {
  await page.evaluate(h => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}


test('a hidden tab stops the game and its music, a shown one resumes them', async () => {
  await withBrowser(async ({ browser, url }) => {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
    const game = await GamePage.open(context, url);
    await waitForGame(game, 30);
    await game.page.mouse.click(180, 320);  // a first gesture lets the page's audio start
    await game.page.waitForFunction(() => Module.webAudio.music && Module.webAudio.music.source, null, { timeout: 60_000 });

    await setHidden(game.page, true);
    const hiddenAt = await game.frames();
    await browserFrames(game.page, 30);
    assert.equal(await game.frames(), hiddenAt, 'no game frame runs in the background');
    assert.equal(await game.page.evaluate(() => Module.webAudio.music.paused && !Module.webAudio.music.source), true);

    await setHidden(game.page, false);
    await game.waitFrames(10);
    assert.equal(await game.page.evaluate(() => !Module.webAudio.music.paused && !!Module.webAudio.music.source), true);
    assert.deepEqual(game.errors, []);
  });
});
