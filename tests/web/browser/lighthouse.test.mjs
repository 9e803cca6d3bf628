// Lighthouse's mobile audit (pinned in this folder) of the page as the
// game's server serves it: every category scored, the largest paint the
// loading screen's (the title, painted with the first paint, long before the
// game's canvas; this Chromium is newer than Lighthouse's element finder,
// so the paint's time tells it), accessibility,
// best practices and SEO in full. The performance score and the blocking
// time are figures (bench/web_lighthouse.mjs): they follow the machine's load.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';

import { pageDir } from './game_page.mjs';

const script = new URL('../../../bench/web_lighthouse.mjs', import.meta.url).pathname;

test('Lighthouse scores every category, finds the largest paint in the first, and gives 100 for the rest', () => {
  // Its own node: Lighthouse needs the fetch that these tests' node leaves out.
  const out = execFileSync(process.execPath, [script, '--json', pageDir], { encoding: 'utf8', timeout: 120_000 });
  const summary = JSON.parse(out.trim().split('\n').pop());
  assert.equal(summary.runtimeError, '');
  assert.notEqual(summary.scores.performance, null, 'a largest contentful paint is found');
  assert.ok(summary.observedLcpMs <= summary.observedFcpMs + 100,
            `the largest paint at ${summary.observedLcpMs} ms, the first at ${summary.observedFcpMs} ms`);
  for (const category of ['accessibility', 'best-practices', 'seo']) assert.equal(summary.scores[category], 100, category);
});
