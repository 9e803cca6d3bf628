// Two tabs never both play: the second one says the game is open elsewhere
// and starts once the first one is closed.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { GamePage, launchBrowser, servePage, waitForGame } from './game_page.mjs';

test('a second tab waits for the first one', async () => {
  const server = await servePage();
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
    const first = await GamePage.open(context, server.url);
    await waitForGame(first, 10);
    const second = await GamePage.open(context, server.url);
    await second.page.waitForFunction(() => window.Module && Module.lockBusy === true, null, { timeout: 60_000 });
    await first.page.bringToFront();  // a page in the background draws no frames
    await first.waitFrames(30);
    assert.equal(await second.frames(), 0, 'the second tab draws nothing');
    assert.match(await second.page.textContent('#notice'), /already open in another tab/);

    await first.page.close();
    await waitForGame(second, 10);
    assert.equal(await second.page.isHidden('#notice'), true);
  } finally {
    await browser.close();
    await server.close();
  }
});
