// The page's loader, inlined into index.html by the build (make_page.py),
// after `page`, the build's list of what the page is made of.
//
// Before the game's code runs it fetches the code and the first stage of
// files, showing the bytes fetched; the first stage is written into the
// game's file system as it arrives, and the game launches once it is there. Then it fetches the later stages one
// after the other, in the order the game needs them, writes each into the
// file system and tells the shell (Module.onStageArrived). While the shell
// holds a screen for files still coming (Module.onHold), the page shows
// what is left over the running game. A download that fails or stalls
// shows what went wrong and a button to try again, at once before the first
// frame, else once a screen waits for it; nothing is given up.
// A server that does not choose the compressed copies itself is asked for
// the .gz copies by name, which the page decompresses. Every file is kept
// as it arrives, and a service worker registered once the first screen's
// files are in serves them on the next visits, also offline.
'use strict';
(function () {
  const $ = id => document.getElementById(id);
  const kb = n => Math.max(0, Math.ceil(n / 1024)) + ' KB';
  const stallMs = 8000;   // no byte for this long: the download has stalled
  let holding = '';       // the stage a screen waits for, shown over the game

  console.info(`${page.title} ${page.version} (build ${page.build})`);
  if (typeof WebAssembly !== 'object') {
    $('loading').hidden = true;
    showMessage('This browser cannot run the game: it has no WebAssembly.', null);
    return;
  }
  // Opened from the disk, a page may not fetch its own files: say how to serve it.
  if (location.protocol === 'file:') {
    $('loading').hidden = true;
    showMessage(`${page.title} must be served, not opened from the disk: in its folder run ` +
                '"python3 serve_web.py ." and open http://127.0.0.1:8000/ (the README says more).', null);
    return;
  }

  // --- where the files come from ----------------------------------------------
  // The page's own navigation tells whether the server chose a compressed
  // copy of index.html: one that did (ours, or any serving .br) does so for
  // every file. Else each file that has one is asked for by its .gz copy.
  // The navigation's sizes are known once the page is parsed, just after this.
  // A first visit's downloads start once the title and the bar are on the
  // screen (a frame later), so that a page audit finds that paint ahead of
  // them; a kept visit's files come from the cache, where a frame counts.
  let negotiated = true;
  const painted = () => new Promise(done => {
    const types = (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes) || [];
    if (!types.includes('paint')) return requestAnimationFrame(() => setTimeout(done, 0));
    new PerformanceObserver((list, observer) => { observer.disconnect(); done(); }).observe({ type: 'paint', buffered: true });
  });
  const encodingsKnown = new Promise(resolve => {
    const read = () => {
      const navigation = performance.getEntriesByType('navigation')[0];
      negotiated = !navigation || !navigation.decodedBodySize ||
                   navigation.encodedBodySize < navigation.decodedBodySize;
      if (navigator.serviceWorker && navigator.serviceWorker.controller) return resolve();
      // A hidden tab draws no frames: its downloads start anyway.
      Promise.race([painted(), new Promise(done => setTimeout(done, 250))]).then(resolve);
    };
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', read, { once: true });
    else read();
  });
  const byGzipName = item => !negotiated && item.gz > 0 && typeof DecompressionStream === 'function';
  // Files kept for the next visits: this version's cache, where there is one.
  const caching = !!(window.caches && window.isSecureContext && page.cache);
  const cache = caching ? caches.open(page.cache).catch(() => null) : Promise.resolve(null);
  const address = item => new URL(item.url, location.href).href;
  const kept = new Set();  // urls kept by this visit or an earlier one

  // --- what arrived, in bytes on the wire --------------------------------------
  // A file's share of the bytes on the wire is counted, those the server said
  // (Content-Length) or else the build's.
  const received = new Map();  // url -> the share of the file in, 0 to 1
  const wire = new Map();      // url -> bytes on the wire
  const firstFrameFiles = [page.code.js, page.code.wasm, page.stages[0]];
  const wireOf = item => wire.get(item.url) || (byGzipName(item) ? item.gz : item.wire);
  const wireReceived = item => wireOf(item) * Math.min(received.get(item.url) || 0, 1);
  const sum = (items, f) => items.reduce((total, item) => total + f(item), 0);

  // Each file's "nearly in": the next download starts when the one before has
  // about a round trip's worth of bytes left, so the line never idles
  // between them (48 KB: 250 ms of a slow phone network).
  const tailBytes = 48 * 1024;
  const nearlyIn = new Map();  // url -> [promise, resolve]
  const nearly = item => {
    if (!nearlyIn.has(item.url)) {
      let resolve;
      const promise = new Promise(r => { resolve = r; });
      nearlyIn.set(item.url, [promise, resolve]);
    }
    return nearlyIn.get(item.url);
  };
  const noteArrival = item => {
    if (wireOf(item) - wireReceived(item) <= tailBytes) nearly(item)[1]();
  };

  function showProgress() {
    const done = sum(firstFrameFiles, wireReceived), all = sum(firstFrameFiles, wireOf);
    $('loading-bar').style.width = (100 * Math.min(done / all, 1)).toFixed(1) + '%';
    $('loading-bytes').textContent = `${kb(done)} of ${kb(all)}`;
    if (holding) showHold();
  }

  // --- failures: one message, one button, every failed download retried ----
  let retryWaiters = [];
  const silent = new Map();  // a later stage's failed download, said once a screen waits for it: stage -> say()
  function showMessage(text, onButton) {
    const box = $('message');
    box.querySelector('p').textContent = text;
    const button = box.querySelector('button');
    button.hidden = !onButton;
    button.onclick = onButton;
    box.hidden = false;
  }
  function failed(item, reason) {
    const early = firstFrameFiles.includes(item) && !Module.firstFrameMs;
    const stage = page.stages.indexOf(item);
    if (!early && stage > 0 && !heldFor(stage)) {
      // Nothing waits for it yet: tried again when the network is back, said once a screen needs it.
      console.warn(`${item.url} could not be downloaded (${reason}): tried again when it is needed`);
      return new Promise(resume => {
        const again = () => { silent.delete(stage); removeEventListener('online', again); resume(); };
        addEventListener('online', again);
        silent.set(stage, () => { removeEventListener('online', again); silent.delete(stage); say(item, reason, early).then(resume); });
      });
    }
    return say(item, reason, early);
  }
  function say(item, reason, early) {
    console.error(`${item.url} could not be downloaded: ${reason}`);
    $('loading').hidden = true;  // the message alone, not over the bar
    showMessage(early ? `${page.title} could not be downloaded (${reason}). Check the connection and try again.`
                      : `Part of ${page.title} could not be downloaded (${reason}). Check the connection and try again.`,
                () => {
                  $('message').hidden = true;
                  $('loading').hidden = !!Module.firstFrameMs;
                  const waiting = retryWaiters;
                  retryWaiters = [];
                  waiting.forEach(resume => resume());
                });
    return new Promise(resume => retryWaiters.push(resume));
  }

  // The body `reader` reads as a stream that counts what arrives (`first`,
  // already read, included) and fails when it stalls or ends at another
  // length than `expected`.
  function counted(item, reader, abort, expected, first) {
    let count = 0, timer = 0;
    const stalled = () => abort.abort(new Error('stalled'));
    return new ReadableStream({
      start() { timer = setTimeout(stalled, stallMs); },
      async pull(controller) {
        let chunk;
        try {
          chunk = first || await reader.read();
          first = null;
        } catch (e) {
          clearTimeout(timer);
          controller.error(abort.signal.aborted ? new Error('the download stalled') : e);
          return;
        }
        clearTimeout(timer);
        if (chunk.done) {
          if (count !== expected) controller.error(new Error(`${count} bytes arrived, not ${expected}`));
          else controller.close();
          return;
        }
        count += chunk.value.byteLength;
        received.set(item.url, count / expected);
        noteArrival(item);
        showProgress();
        timer = setTimeout(stalled, stallMs);
        controller.enqueue(chunk.value);
      },
      cancel() { clearTimeout(timer); reader.cancel(); },
    });
  }

  // A response for `item` with its file's bytes, counted, and whether it
  // came from the network; rejects with a reason.
  async function fetchCounted(item, type) {
    await encodingsKnown;
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), stallMs);  // no answer at all
    // Under the service worker the file may have been kept by an earlier visit.
    const keptOne = navigator.serviceWorker && navigator.serviceWorker.controller &&
                    await cache.then(c => c && c.match(address(item))).catch(() => null);
    const gzipped = !keptOne && byGzipName(item);
    let response = keptOne;
    try {
      response = response || await fetch(gzipped ? item.url + '.gz' : item.url, { signal: abort.signal });
    } catch (e) {
      throw new Error(abort.signal.aborted ? 'the download stalled' : 'no connection');
    } finally {
      clearTimeout(timer);
    }
    if (!response.ok) throw new Error(`the server answered ${response.status}`);
    if (keptOne) {
      kept.add(item.url);
      noteKept();
    }
    received.set(item.url, 0);
    const length = Number(response.headers.get('Content-Length'));
    if (length > 0 && !keptOne) wire.set(item.url, length);
    const headers = { 'Content-Type': type || response.headers.get('Content-Type') || 'application/octet-stream' };
    const reader = response.body.getReader();
    if (!gzipped) return { response: new Response(counted(item, reader, abort, item.bytes), { headers }), keptOne };
    // The gzip magic bytes gone: the server decoded the copy itself.
    const first = await reader.read().catch(() => ({ done: true }));
    const magic = !first.done && first.value.length > 1 && first.value[0] === 0x1f && first.value[1] === 0x8b;
    let body = counted(item, reader, abort, magic ? item.gz : item.bytes, first.done ? null : first);
    if (magic) body = body.pipeThrough(new DecompressionStream('gzip'));
    return { response: new Response(body, { headers }), keptOne };
  }

  // Keeps a copy of `response` (from the network) for the next visits; the other copy is used.
  function keep(item, response) {
    if (!caching) return response;
    const [use, copy] = response.body.tee();
    const headers = { 'Content-Type': response.headers.get('Content-Type') };
    cache.then(c => c && c.put(address(item), new Response(copy, { headers })))
      .then(put => {
        if (put === null) return;  // no cache after all
        kept.add(item.url);
        noteKept();
      }, () => {});  // not kept: a later visit fetches it again
    return new Response(use, { headers });
  }

  // Resolves with `use(response)` for `item`, asking the player to retry after each failure.
  async function download(item, use, type) {
    for (;;) {
      try {
        const { response, keptOne } = await fetchCounted(item, type);
        return await use(keptOne ? response : keep(item, response));
      } catch (e) {
        received.set(item.url, 0);
        showProgress();
        await failed(item, e.message || String(e));
      }
    }
  }
  const bytes = item => download(item, async response => new Uint8Array(await response.arrayBuffer()));

  // --- the file system ------------------------------------------------------
  let fsReady;
  const fsIsReady = new Promise(resolve => { fsReady = resolve; });
  function writeStage(stage, data) {
    const FS = Module.FS;
    for (const [path, offset, size] of stage.files) {
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, data.subarray(offset, offset + size));
    }
    Module.stages[page.stages.indexOf(stage)].there = true;
  }

  // Module.allKept turns true once every file is kept (for the tests).
  function noteKept() {
    Module.allKept = firstFrameFiles.concat(page.stages).every(item => kept.has(item.url));
  }

  // --- holding a screen for files still coming -------------------------------
  const heldFor = stage => holding && page.stages.findIndex(s => s.name === holding) >= stage;
  function showHold() {
    const index = page.stages.findIndex(stage => stage.name === holding);
    const coming = page.stages.slice(0, index + 1).filter((stage, i) => !Module.stages[i].there);
    const all = sum(coming, wireOf), left = all - sum(coming, wireReceived);
    $('hold-bar').style.width = (100 * (all ? 1 - left / all : 1)).toFixed(1) + '%';
    $('hold-bytes').textContent = `Downloading the game: ${kb(left)} left`;
  }

  // --- the game ---------------------------------------------------------------
  // Whatever stops the game (an abort, an uncaught error, a rejection, code
  // that will not start) ends here: the message alone, and a fresh start.
  function stopped(reason) {
    const what = reason && (reason.reason || reason.error || reason);
    if (what) console.error(`${page.title} stopped: ${what.message || what}`);
    $('loading').hidden = true;
    showMessage(`${page.title} stopped with an error.`, () => location.reload());
  }
  window.Module = {
    canvas: $('canvas'),
    print: text => console.log(text),
    printErr: text => console.error(text),
    onAbort: stopped,
    frames: 0,
    // What the shell reads at start; `there` turns true as each stage arrives.
    stages: page.stages.map(stage => ({ name: stage.name, files: stage.files.map(f => f[0]), there: false })),
    preRun: [fsReady],
    instantiateWasm(imports, done) {
      // The code's start (its runtime, then main) in a task after the instantiation's.
      wasm.then(module => WebAssembly.instantiate(module, imports).then(instance => new Promise(resume => {
        setTimeout(() => resume(done(instance, module)), 0);
      }))).catch(stopped);
      return {};
    },
    locateFile: path => new URL(path, location.href).href,
    onHold(stage) {
      holding = stage;
      $('hold').hidden = !stage;
      if (!stage) return;
      showHold();
      for (const [index, sayIt] of [...silent]) if (heldFor(index)) sayIt();
    },
    onFirstFrame() {
      // Beneath the game from now on, not gone: a browser counts the title as the page's largest paint.
      $('loading').classList.add('behind');
    },
  };
  window.addEventListener('error', stopped);
  window.addEventListener('unhandledrejection', stopped);

  // All three at once: the code compiles while it arrives.
  const wasm = download(page.code.wasm, response => WebAssembly.compileStreaming(response), 'application/wasm');
  // The first stage once the code is nearly in: the code starts (and makes
  // its GL context) while the first screen's files arrive, which the shell
  // waits for before the game launches.
  const firstStage = nearly(page.code.wasm)[0].then(() => bytes(page.stages[0]));
  firstStage.then(async data => {
    await fsIsReady;
    writeStage(page.stages[0], data);
    if (Module.onStageArrived) Module.onStageArrived(0);
  }).catch(stopped);
  const code = bytes(page.code.js).then(js => {
    const script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([js], { type: 'text/javascript' }));
    document.body.appendChild(script);
  });
  showProgress();

  // The later stages: the first once the first frame's files are in (they
  // alone decide when it is drawn), each next one once the one before is
  // nearly in; each written into the file system as it arrives.
  const later = [];
  let before = Promise.all([wasm, firstStage, code]);
  for (let i = 1; i < page.stages.length; ++i) {
    const stage = page.stages[i];
    const arrived = before.then(() => bytes(stage)).then(async data => {
      await fsIsReady;
      writeStage(stage, data);
      if (Module.onStageArrived) Module.onStageArrived(i);
      if (holding) showHold();
    });
    arrived.catch(stopped);
    later.push(arrived);
    before = nearly(stage)[0];
  }
  // The service worker serves what this visit keeps on the next ones (where
  // the page is a secure context); a newer version is fetched in the
  // background and used from the visit after.
  Promise.all([wasm, firstStage, code]).then(() => {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then(
      // Offline the check fails, and the kept version goes on.
      registration => registration.update().catch(() => {}),
      e => console.warn(`the game is not kept for offline play: ${e.message || e}`));
  });
})();
