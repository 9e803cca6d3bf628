#!/usr/bin/env bash
# The storage and exit-status tests of a build, run as root from a copy in a
# private folder (0700, as a clone under /root is), where "nobody", whom
# their permission cases become, cannot reach: each must make its folders
# where that user can. The build's programs are reused (linked, or copied
# across file systems): the copy holds them, the game's files and the tests'
# temporary folders, and the environment tells the tests where they are.
#
#   tests/support/private_checkout_tests.sh [BUILD_DIR]     default build/debug
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$src/build/debug}" && pwd)
if [[ $(id -u) != 0 ]]; then
    echo "private_checkout_tests.sh: only as root (the tests drop to nobody only then)" >&2
    exit 0
fi
# Under the build tree, not /tmp: the game takes no files from under a
# folder anyone may write to.
private=$build/private-checkout
rm -rf "$private"
mkdir -m 0700 "$private"
trap 'rm -rf "$private"' EXIT
copy=$private/checkout
mkdir -p "$copy/build/tests/e2e" "$copy/build/tests/engine_storage" "$copy/assets"
place() { cp -l "$1" "$2" 2>/dev/null || cp "$1" "$2"; }
cp -r "$src/assets/gfx" "$src/assets/sfx" "$src/assets/manifest.txt" "$copy/assets/"
place "$build/nolva_sky" "$copy/build/nolva_sky"
ln -s ../assets "$copy/build/assets"
place "$build/tests/e2e/test_e2e" "$copy/build/tests/e2e/test_e2e"
place "$build/tests/engine_storage/test_engine_storage" "$copy/build/tests/engine_storage/test_engine_storage"
export SKY_TEST_TEMP_ROOT=$copy/build/test-temp SKY_NOLVA_SKY_PROGRAM=$copy/build/nolva_sky SKY_ASSET_ROOT=$copy/assets
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
cd "$copy/build"
tests/engine_storage/test_engine_storage --gtest_brief=1
tests/e2e/test_e2e --gtest_brief=1 --gtest_filter='ProgramExitTest.*'
