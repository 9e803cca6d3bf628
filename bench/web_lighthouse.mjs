// Lighthouse (pinned in tests/web) on the page as the game's server serves
// it, with its mobile preset (a phone's screen, 4x slower CPU, the slow
// mobile network, simulated): the four scores, the Largest Contentful Paint
// and Total Blocking Time, the long tasks (figures; with --json also a last
// line of JSON, which the browser test `lighthouse` reads).
//   node bench/web_lighthouse.mjs [--json] [PAGE_DIR]   (Lighthouse needs node's fetch)
import { createRequire } from 'node:module';

import { freePort, launchBrowser, pageDir, servePage } from '../tests/web/browser/game_page.mjs';

const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const { default: lighthouse } = await import(require.resolve('lighthouse'));

const args = process.argv.slice(2);
const server = await servePage(args.filter(a => a !== '--json')[0] ?? pageDir);
// Debian's Chromium as the browser tests start it, open to Lighthouse on a port.
const port = await freePort();
const chrome = await launchBrowser([`--remote-debugging-port=${port}`]);
try {
  const started = Date.now();
  const { lhr } = await lighthouse(server.url, { port, output: 'json', logLevel: 'error' });
  for (const [id, category] of Object.entries(lhr.categories))
    console.log(`${category.title.padEnd(16)} ${category.score === null ? 'no score' : Math.round(category.score * 100)}`);
  for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'max-potential-fid',
                    'bootup-time', 'interactive']) {
    const audit = lhr.audits[id];
    if (audit) console.log(`${audit.title.padEnd(32)} ${audit.displayValue ?? ''} ${audit.errorMessage ?? ''}`);
  }
  for (const category of Object.values(lhr.categories))
    for (const ref of category.auditRefs) {
      const audit = lhr.audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1)
        console.log(`  ${category.title}: ${audit.id} ${audit.score}`);
    }
  const observed = lhr.audits.metrics?.details?.items?.[0] ?? {};
  console.log(`observed: first contentful paint ${observed.observedFirstContentfulPaint} ms, largest ` +
              `${observed.observedLargestContentfulPaint} ms`);
  const element = lhr.audits['largest-contentful-paint-element']?.details?.items?.[0]?.items?.[0]?.node;
  if (element) console.log(`largest contentful paint: ${element.snippet}`);
  for (const task of lhr.audits['long-tasks']?.details?.items ?? [])
    console.log(`long task at ${task.startTime.toFixed(0)} ms: ${task.duration.toFixed(0)} ms (${task.url})`);
  for (const item of lhr.audits['mainthread-work-breakdown']?.details?.items ?? [])
    console.log(`main thread: ${item.groupLabel} ${item.duration.toFixed(0)} ms`);
  if (lhr.runtimeError) console.log(`runtime error: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
  console.log(`(${((Date.now() - started) / 1000).toFixed(0)} s)`);
  if (args.includes('--json')) {
    const scores = Object.fromEntries(Object.entries(lhr.categories)
      .map(([id, category]) => [id, category.score === null ? null : Math.round(category.score * 100)]));
    console.log(JSON.stringify({ scores, observedFcpMs: observed.observedFirstContentfulPaint,
                                 observedLcpMs: observed.observedLargestContentfulPaint,
                                 tbtMs: lhr.audits['total-blocking-time'].numericValue,
                                 runtimeError: lhr.runtimeError?.code ?? '' }));
  }
} finally {
  await chrome.close();
  await server.close();
}
