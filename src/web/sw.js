// The game's service worker, filled in by the build (make_page.py): it keeps
// one version of the whole page (every file's name carries its content's
// hash, so a version is its list) in a cache named after it, and answers
// from there, so the game starts offline and never mixes two versions. A new
// version is fetched whole in the background while the old one goes on
// serving; it takes over only once no page of the old one is open, that is
// from the next visit on, and then drops the old cache.
'use strict';
const cacheName = @CACHE@;
const cachePrefix = @PREFIX@;
const files = @FILES@;  // relative to this script; the page itself first

const scope = new URL('./', self.location).href;
const pages = new Set([scope, scope + 'index.html']);

self.addEventListener('install', event => {
  // The page and this list are always asked of the server; hashed files may come from the HTTP cache.
  const requests = files.map(file => new Request(file, { cache: file === files[0] ? 'no-cache' : 'default' }));
  event.waitUntil(caches.open(cacheName).then(cache => cache.addAll(requests)));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys().then(names => Promise.all(
    names.filter(name => name.startsWith(cachePrefix) && name !== cacheName).map(name => caches.delete(name)))));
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
