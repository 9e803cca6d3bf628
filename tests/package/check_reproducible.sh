#!/usr/bin/env bash
# Two builds of the same tree in two folders give the same bytes: builds the
# release files again (scripts/package with SKY_PACKAGE_WORK: a fresh copy
# of the tree, a .deb and a web build of their own elsewhere, sharing
# nothing with the first) and compares them with dist/'s. On a difference
# it says which files inside differ (diffoscope's report where Debian's
# diffoscope is installed). Run after scripts/package.
set -euo pipefail
cd "$(dirname "$0")/../.."
dist="${1:-dist}"
again="$(mktemp -d "${TMPDIR:-/tmp}/reproducible-XXXXXX")"
trap 'rm -rf "$again"' EXIT
SKY_PACKAGE_WORK="$again/work/elsewhere" scripts/package "$again/dist" >/dev/null

# What differs between two unpacked trees, file by file.
differing() {
  (cd "$1" && find . -type f -exec sha256sum {} + | sort -k2) >"$again/a.sums"
  (cd "$2" && find . -type f -exec sha256sum {} + | sort -k2) >"$again/b.sums"
  { diff "$again/a.sums" "$again/b.sums" || true; } | sed -n 's/^[<>] [0-9a-f]* *//p' | sort -u | sed 's/^/    /'
}

failed=0
for first in "$dist"/nolva-sky_*.deb "$dist"/nolva-sky-web-*.tar.gz; do
  second="$again/dist/$(basename "$first")"
  a="$(sha256sum <"$first" | cut -d' ' -f1)"
  b="$(sha256sum <"$second" | cut -d' ' -f1)"
  if [ "$a" = "$b" ]; then
    echo "ok    $(basename "$first") is the same in both builds: $a"
    continue
  fi
  failed=1
  echo "FAIL  $(basename "$first") differs: $a and $b"
  if command -v diffoscope >/dev/null; then
    { diffoscope "$first" "$second" || true; } | head -100
  else
    mkdir -p "$again/x/a" "$again/x/b"
    case "$first" in
      *.deb) for side in a b; do
               deb="$first"; [ $side = b ] && deb="$second"
               dpkg-deb -R "$deb" "$again/x/$side"
               dpkg-deb --fsys-tarfile "$deb" | tar --list --verbose --full-time >"$again/x/$side.list"
             done ;;
      *) tar --extract --file="$first" --directory="$again/x/a"
         tar --extract --file="$second" --directory="$again/x/b"
         for side in a b; do
           f="$first"; [ $side = b ] && f="$second"
           tar --list --verbose --full-time --file="$f" >"$again/x/$side.list"
         done ;;
    esac
    echo "  files whose bytes differ:"; differing "$again/x/a" "$again/x/b"
    echo "  listing (modes, owners, times) differences:"
    { diff "$again/x/a.list" "$again/x/b.list" || true; } | head -20 | sed 's/^/    /'
    rm -rf "$again/x"
  fi
done
exit $failed
