// The page's loader, inlined into index.html by the build (make_page.py),
// after `page`, the build's list of what the page is made of.
//
// Before the game's code runs it fetches the code and the first stage of
// files together, showing the bytes fetched; the first stage is written into
// the game's file system before main. Then it fetches the later stages one
// after the other, in the order the game needs them, writes each into the
// file system and tells the shell (Module.onStageArrived). While the shell
// holds a screen for files still coming (Module.onHold), the page shows
// what is left over the running game. Any download that fails or stalls
// shows what went wrong and a button to try again; nothing is given up.
// Once everything is there, a service worker keeps the whole game for the
// next visits, also offline.
'use strict';
(function () {
  const $ = id => document.getElementById(id);
  const kb = n => Math.max(0, Math.ceil(n / 1024)) + ' KB';
  const stallMs = 20000;  // no byte for this long: the download has stalled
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

  // --- what arrived, in bytes on the wire --------------------------------------
  // A file's bytes arrive decoded: its share of the bytes on the wire is
  // counted, those the server said (Content-Length) or else the build's.
  const received = new Map();  // url -> bytes so far
  const wire = new Map();      // url -> bytes on the wire
  const firstFrameFiles = [page.code.js, page.code.wasm, page.stages[0]];
  const wireOf = item => wire.get(item.url) || item.wire;
  const wireReceived = item => wireOf(item) * Math.min((received.get(item.url) || 0) / item.bytes, 1);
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
  function showMessage(text, onButton) {
    const box = $('message');
    box.querySelector('p').textContent = text;
    const button = box.querySelector('button');
    button.hidden = !onButton;
    button.onclick = onButton;
    box.hidden = false;
  }
  function failed(item, reason) {
    console.error(`${item.url} could not be downloaded: ${reason}`);
    const early = firstFrameFiles.includes(item) && !Module.firstFrameMs;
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

  // The body of `response` as a stream that counts what arrives and fails
  // when it stalls or ends at another length than the build's.
  function counted(item, response, abort) {
    const reader = response.body.getReader();
    let count = 0, timer = 0;
    const stalled = () => abort.abort(new Error('stalled'));
    return new ReadableStream({
      start() { timer = setTimeout(stalled, stallMs); },
      async pull(controller) {
        let chunk;
        try {
          chunk = await reader.read();
        } catch (e) {
          clearTimeout(timer);
          controller.error(abort.signal.aborted ? new Error('the download stalled') : e);
          return;
        }
        clearTimeout(timer);
        if (chunk.done) {
          if (count !== item.bytes) controller.error(new Error(`${count} bytes arrived, not ${item.bytes}`));
          else controller.close();
          return;
        }
        count += chunk.value.byteLength;
        received.set(item.url, count);
        noteArrival(item);
        showProgress();
        timer = setTimeout(stalled, stallMs);
        controller.enqueue(chunk.value);
      },
      cancel() { clearTimeout(timer); reader.cancel(); },
    });
  }

  // A response for `item` whose body is counted; rejects with a reason.
  async function fetchCounted(item, type) {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), stallMs);  // no answer at all
    let response;
    try {
      response = await fetch(item.url, { signal: abort.signal });
    } catch (e) {
      throw new Error(abort.signal.aborted ? 'the download stalled' : 'no connection');
    } finally {
      clearTimeout(timer);
    }
    if (!response.ok) throw new Error(`the server answered ${response.status}`);
    received.set(item.url, 0);
    const length = Number(response.headers.get('Content-Length'));
    if (length > 0) wire.set(item.url, length);
    const headers = type ? { 'Content-Type': type } : response.headers;
    return new Response(counted(item, response, abort), { headers });
  }

  // Resolves with `use(response)` for `item`, asking the player to retry after each failure.
  async function download(item, use, type) {
    for (;;) {
      try {
        return await use(await fetchCounted(item, type));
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

  // --- holding a screen for files still coming -------------------------------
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
    preRun: [() => {
      Module.addRunDependency('first stage');
      fsReady();
      firstStage.then(data => {
        writeStage(page.stages[0], data);
        Module.removeRunDependency('first stage');
      }).catch(stopped);
    }],
    instantiateWasm(imports, done) {
      wasm.then(async module => done(await WebAssembly.instantiate(module, imports), module)).catch(stopped);
      return {};
    },
    locateFile: path => new URL(path, location.href).href,
    onHold(stage) {
      holding = stage;
      $('hold').hidden = !stage;
      if (stage) showHold();
    },
    onFirstFrame() {
      $('loading').hidden = true;
      everything.then(whole => whole && keepForNextVisits());
    },
  };
  window.addEventListener('error', stopped);
  window.addEventListener('unhandledrejection', stopped);

  // All three at once: the code compiles while it arrives.
  const wasm = download(page.code.wasm, response => WebAssembly.compileStreaming(response), 'application/wasm');
  const firstStage = bytes(page.stages[0]);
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
  // False when a stage failed (it has said so): nothing is kept then.
  const everything = Promise.all([wasm, firstStage, code].concat(later)).then(() => true, () => false);

  // A service worker keeps this version for the next visits (where the page
  // is a secure context); a newer one is fetched in the background and used
  // from the visit after.
  function keepForNextVisits() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then(
      // Offline the check fails, and the kept version goes on.
      registration => registration.update().catch(() => {}),
      e => console.warn(`the game is not kept for offline play: ${e.message || e}`));
  }
})();
