// The game's service worker, filled in by the build (make_page.py): it keeps
// one version of the whole page (every file's name carries its content's
// hash, so a version is its list) in a cache named after it, and answers
// from there, so the game starts offline and never mixes two versions.
// On a first visit the page's loader keeps the game's files in that cache as
// they arrive, and this worker, taking over the open page at once, keeps the
// rest. A new version is fetched whole in the background while the old one
// goes on serving; it takes over only once no page of the old one is open,
// that is from the next visit on, and then drops the old cache.
'use strict';
const cacheName = @CACHE@;
const cachePrefix = @PREFIX@;
const files = @FILES@;   // relative to this script; the page itself first
const loaded = @LOADED@; // those the page's loader keeps itself

const scope = new URL('./', self.location).href;
const pages = new Set([scope, scope + 'index.html']);

self.addEventListener('install', event => {
  event.waitUntil(caches.keys().then(names => {
    // Another version kept: this one is fetched whole. Else the page being loaded keeps the loader's files.
    const update = names.some(name => name.startsWith(cachePrefix) && name !== cacheName);
    const wanted = update ? files : files.filter(file => !loaded.includes(file));
    // The page and this list are always asked of the server; hashed files may come from the HTTP cache.
    const requests = wanted.map(file => new Request(file, { cache: file === files[0] ? 'no-cache' : 'default' }));
    return caches.open(cacheName).then(cache => cache.addAll(requests));
  }));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys().then(names => Promise.all(
    names.filter(name => name.startsWith(cachePrefix) && name !== cacheName).map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  const key = request.mode === 'navigate' && pages.has(url.href) ? files[0] : url.href;
  event.respondWith(caches.open(cacheName)
    .then(cache => cache.match(key))
    .then(cached => cached || fetch(request)));
});
