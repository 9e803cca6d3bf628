#!/usr/bin/env bash
# The reliability attacks, run against one or more release builds of the
# game: one line per attack and build (what was done, the exit status, what
# the store held afterwards, time and peak memory where they matter). Not a
# test (ctest does not run it): a maintainer reruns it to compare builds.
#
#   tests/reliability/attacks.sh BUILD_DIR...      e.g. build/release /tmp/old/build/release
#   ONLY="1 5 F3" tests/reliability/attacks.sh ... only those attacks
#
# Items 4.5 to 4.14 are the fourth round's (scripts, signals, the page's
# server, the game's files, HOME); 4.7 to 4.10 run the build's checkout's
# scripts/serve_web.py (BUILD_DIR/../../scripts).
#
# Each BUILD_DIR holds nolva_sky (and host/libnolva_sky.so, host/nolva_host.jar
# for the Java host's attack). A build whose program finds its files through
# an `assets` link beside it gets a private copy of them; an older build that
# reads the source tree's assets/ has that folder swapped for the attack and
# put back afterwards. Permission attacks run as "nobody" when run as root.
# Needs python3 (its sqlite3 module), strace, /usr/bin/time, for item 11 a JDK
# and for R4.2 faketime (WITH_ATTACKS=1 scripts/bootstrap installs them).
set -u

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen LC_ALL=C.UTF-8
# Not under /tmp: a game takes no files from under a folder anyone may write
# to, and the attacks give the program copies of its files.
if [[ $(id -u) == 0 ]]; then BASE=/run; else BASE=${XDG_RUNTIME_DIR:-$HOME}; fi
ROOT=$(mktemp -d "$BASE/attacks-XXXXXX")
chmod 755 "$ROOT"
RESTORE=()
cleanup() {
    for r in "${RESTORE[@]+"${RESTORE[@]}"}"; do eval "$r"; done
    chmod -R u+rwX "$ROOT" 2>/dev/null
    rm -rf "$ROOT"
}
trap cleanup EXIT

wanted() { [[ -z "${ONLY:-}" || " $ONLY " == *" $1 "* ]]; }
line() { printf '%-4s| %-10s| %-44s| %s\n' "$1" "$LABEL" "$2" "$3"; }

# ---- running the program ---------------------------------------------------

AS_OTHER=()
[[ $(id -u) == 0 ]] && AS_OTHER=(setpriv --reuid=65534 --regid=65534 --clear-groups)

# game [--as-other] [NAME=VALUE...] -- ARGS...: runs the program (as
# "nobody" with --as-other when root); rc, $OUT and $ERR afterwards.
game() {
    local env=() as=()
    [[ $1 == --as-other ]] && as=("${AS_OTHER[@]+"${AS_OTHER[@]}"}") && shift
    while [[ $1 != -- ]]; do env+=("$1"); shift; done
    shift
    env "${env[@]+"${env[@]}"}" "${as[@]+"${as[@]}"}" timeout 600 "$PROG" "$@" >"$OUT" 2>"$ERR"
    rc=$?
}
# The exit status as a reader wants it: a signal named.
status() {
    if ((rc > 128 && rc < 160)); then echo "killed by $(kill -l $((rc - 128))) ($rc)"; else echo "exit $rc"; fi
}
said() { cat "$OUT" "$ERR" | grep -m1 -- "$1" | sed "s|$W/||g" | cut -c1-120; }
count() { cat "$OUT" "$ERR" | grep -c -- "$1"; }

# ---- the settings file -----------------------------------------------------

fresh_store() {  # fresh_store DIR: the program's own empty store in DIR
    mkdir -p "$1"
    "$PROG" --headless --frames 1 --data-dir "$1" >/dev/null 2>&1
}
sql() {  # sql FILE STATEMENT...
    python3 - "$@" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=5)
for statement in sys.argv[2:]:
    for row in db.execute(statement):
        print(*row, sep="=")
EOF
}
seed() {  # seed DIR KEY=VALUE...
    local dir=$1 kv
    shift
    fresh_store "$dir"
    for kv in "$@"; do sql "$dir/settings.sqlite" "insert or replace into settings values('${kv%%=*}','${kv#*=}')"; done
}
values() {  # values DIR KEY...: KEY=VALUE of those present
    local dir=$1 keys
    shift
    keys=$(printf "'%s'," "$@")
    sql "$dir/settings.sqlite" "select key, value from settings where key in (${keys%,}) order by key" | tr '\n' ' '
}
stars() {  # stars DIR: the saved stars' sum and how many spots hold 3
    sql "$1/settings.sqlite" \
        "select 'stars', sum(min(max(cast(value as integer), 0), 3)) from settings where key like 'levelStar%'" \
        "select 'at3', count(*) from settings where key like 'levelStar%' and value = '3'" | tr '\n' ' '
}
dump() { sql "$1/settings.sqlite" "select key, value from settings order by key"; }

# lock FILE SECONDS: another program holds the store's write lock that long
# (returns once it holds it); unlock waits for it to let go.
lock() {
    rm -f "$W/locked"
    python3 - "$1" "$2" "$W/locked" <<'EOF' &
import sqlite3, sys, time, pathlib
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN EXCLUSIVE")
pathlib.Path(sys.argv[3]).touch()
time.sleep(float(sys.argv[2]))
db.execute("COMMIT")
EOF
    LOCKER=$!
    while [[ ! -e $W/locked ]]; do sleep 0.01; done
}
unlock() { wait "$LOCKER"; }

# ---- the program's files ---------------------------------------------------

# own_assets: PROG becomes a copy of the program reading a copy of the
# game's files, at $ASSETS, for the attack to spoil.
own_assets() {
    local build=$1 app=$W/app-$RANDOM
    mkdir -p "$app"
    if [[ -e $build/assets ]]; then
        cp "$build/nolva_sky" "$app/nolva_sky"
        cp -rL "$build/assets" "$app/assets"
        PROG=$app/nolva_sky
        ASSETS=$app/assets
    else
        # Older builds read the source tree's folder, named at build time.
        local src
        src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
        ASSETS=$src/assets
        mv "$ASSETS" "$app/saved-assets"
        RESTORE+=("rm -rf '$ASSETS'; mv '$app/saved-assets' '$ASSETS'")
        cp -r "$app/saved-assets" "$ASSETS"
    fi
}
put_assets_back() {
    if ((${#RESTORE[@]})); then
        eval "${RESTORE[-1]}"
        unset 'RESTORE[-1]'
    fi
    PROG=$BUILD/nolva_sky
}

# ---- the attacks, one function per item --------------------------------------

# at3 DIR: how many spots hold 3 stars.
at3() { sql "$1/settings.sqlite" "select count(*) from settings where key like 'levelStar%' and value = '3'"; }
# A locked start, then a late file: the gems due are the file's plus one per
# spot the session raised to 3 (none of them at 3 in the file), at most 110.
late_file() {  # late_file WHAT LOCK_SECONDS FILE_PRIZE FRAMES_PLAYED_BEFORE ARGS...
    local what=$1 hold=$2 prize=$3 played=$4 d=$W/i1-$RANDOM
    shift 4
    seed "$d"
    ((played > 0)) && "$PROG" --headless --autoplay --frames "$played" --data-dir "$d" >/dev/null 2>&1
    sql "$d/settings.sqlite" "insert or replace into settings values('Prize', '$prize')"
    local before
    before=$(at3 "$d")
    lock "$d/settings.sqlite" "$hold"
    game -- --headless --autoplay --data-dir "$d" "$@"
    unlock
    local due=$((prize + $(at3 "$d") - before))
    ((due > 110)) && due=110
    line 1 "$what" "$(status); $(values "$d" Prize LastLevel) at 3: $(at3 "$d"); $due due"
}

item1() {
    late_file "Prize=50, locked 0.6 s, autoplay" 0.6 50 0
    late_file "Prize=10, locked 0.3 s, 20000 frames" 0.3 10 0 --frames 20000
    # A player 40 spots on who bought answers: the file's stars give no second gem.
    late_file "40 spots played, Prize=30, locked 0.6 s" 0.6 30 10000
}

item2() {
    local d=$W/i2
    mkdir -p "$d"
    echo "precious, outside the data directory" >"$W/victim"
    ln -s "$W/victim" "$d/analytics_device_id"
    game -- --headless --frames 3 --data-dir "$d"
    local what
    what=$( [[ -L $d/analytics_device_id ]] && echo "still a link" || echo "now a file")
    line 2 "analytics_device_id a link to a file outside" "$(status); target: $(head -c 40 "$W/victim" | tr '\n' ' ')| $what"
}

item3() {
    local d=$W/i3
    own_assets "$BUILD"
    /usr/bin/time -f "%e s, %M KB peak" -o "$W/time" "$PROG" --headless --frames 60 --data-dir "$d" >"$OUT" 2>"$ERR"
    rc=$?
    line 3 "the normal files, 60 frames" "$(status); $(cat "$W/time")"
    truncate -s 1G "$ASSETS/gfx/home_bg.jpg"
    /usr/bin/time -f "%e s, %M KB peak" -o "$W/time" "$PROG" --headless --frames 60 --data-dir "$d" >"$OUT" 2>"$ERR"
    rc=$?
    line 3 "a 1 GiB sparse home_bg.jpg, 60 frames" "$(status); $(cat "$W/time"); $(count home_bg) line(s): $(said home_bg)"
    put_assets_back
}

item4() {
    local d=$W/i4 cwd=$W/i4-cwd
    own_assets "$BUILD"
    rm "$ASSETS/manifest.txt"
    game -- --headless --frames 30 --data-dir "$d"
    line 4 "no manifest.txt" "$(status); $(count manifest) line(s): $(said manifest)"
    mkdir -p "$cwd/gfx"
    mv "$ASSETS/gfx/home_bg.jpg" "$cwd/gfx/home_bg.jpg"
    (cd "$cwd" && strace -f -e trace=open,openat -o "$W/strace" "$PROG" --headless --frames 30 --data-dir "$d" >"$OUT" 2>"$ERR")
    rc=$?
    local took
    took=$(grep -c "\"\(\./\)\?gfx/home_bg.jpg\".*= [0-9]" "$W/strace")
    line 4 "home_bg.jpg gone, one in the current folder" "$(status); opened from the current folder: $took time(s)"
    put_assets_back
}

item5() {
    # A journal the size of the 12 KiB file cannot be written: every save fails.
    local d=$W/i5
    seed "$d" Prize=7 LastLevel=3 levelStar1=3 levelStar2=3
    (ulimit -f 12 && exec "$PROG" --headless --autoplay --data-dir "$d" >"$OUT" 2>"$ERR")
    rc=$?
    line 5 "ulimit -f 12 (12 KiB), autoplay" "$(status); $(said 'could not be saved')"
    line 5 "  the store afterwards" "$(sql "$d/settings.sqlite" "pragma quick_check"); $(values "$d" Prize LastLevel)"
}

item6() {
    local d
    echo "not a folder" >"$W/a-file"
    game -- --headless --frames 2 --data-dir "$W/a-file"
    line 6 "the data directory is a file" "$(status); $(said "$W/a-file")"

    d=$W/i6-dangling; mkdir -p "$d"; ln -s /no/such/target "$d/game.lock"
    game -- --headless --frames 2 --data-dir "$d"
    line 6 "game.lock a dangling link" "$(status); $(said game.lock)"

    d=$W/i6-loop; mkdir -p "$d"; ln -s game.lock "$d/game.lock"
    game -- --headless --frames 2 --data-dir "$d"
    line 6 "game.lock a link to itself" "$(status); $(said game.lock)"

    d=$W/i6-folder; mkdir -p "$d/game.lock"
    game -- --headless --frames 2 --data-dir "$d"
    line 6 "a folder named game.lock" "$(status); $(said game.lock)"

    d=$W/i6-ro
    seed "$d" Prize=7 LastLevel=3 levelStar1=3 levelStar2=3
    chmod 555 "$d"; chmod 444 "$d/settings.sqlite"
    local sum
    sum=$(sha256sum <"$d/settings.sqlite")
    game --as-other -- --headless --frames 3 --data-dir "$d"
    line 6 "read-only data directory, nothing changed" "$(status); $(said '^[EW]/')"
    game --as-other -- --headless --autoplay --data-dir "$d"
    local same=changed
    [[ $(sha256sum <"$d/settings.sqlite") == "$sum" ]] && same=untouched
    line 6 "read-only data directory, autoplay" "$(status); file $same; $(said '^E/')"
    chmod 755 "$d"

    mkdir -p "$W/i6-xdg"; chmod 555 "$W/i6-xdg"
    game --as-other XDG_DATA_HOME="$W/i6-xdg" -- --headless --frames 2
    line 6 "XDG_DATA_HOME unwritable" "$(status); $(said '^E/')"
}

item7() {
    local d=$W/i7
    fresh_store "$d"
    "$PROG" --headless --frames 100000000 --data-dir "$d" >"$W/first.txt" 2>&1 &
    local first=$!
    sleep 1
    rm -f "$d/game.lock"
    game -- --headless --frames 2 --data-dir "$d"
    line 7 "game.lock deleted, a second copy starts" "$(status); $(said "another copy")"
    kill -TERM "$first"
    wait "$first"
    rc=$?
    line 7 "  the first copy, ended by SIGTERM" "$(status)"
}

item8() {
    local d=$W/i8
    mkdir -p "$d/settings.sqlite"
    game -- --headless --autoplay --data-dir "$d"
    line 8 "settings.sqlite a folder, autoplay" "$(status); $(said 'could not be saved')"
}

item9() {
    local d sig
    for sig in TERM INT; do
        d=$W/i9-$sig
        fresh_store "$d"
        # A background job of a script ignores SIGINT unless told otherwise; a terminal's does not.
        env --default-signal=INT "$PROG" --autoplay --data-dir "$d" >"$OUT" 2>"$ERR" &
        local pid=$!
        sleep 6
        kill -"$sig" "$pid"
        wait "$pid"
        rc=$?
        line 9 "SIG$sig to the windowed autoplay after 6 s" "$(status); $(stars "$d")"
    done
    d=$W/i9-headless
    fresh_store "$d"
    env --default-signal=INT "$PROG" --headless --autoplay --data-dir "$d" >"$OUT" 2>"$ERR" &
    pid=$!
    sleep 0.4
    kill -TERM "$pid"
    wait "$pid"
    rc=$?
    line 9 "SIGTERM to the headless autoplay after 0.4 s" "$(status); $(stars "$d")"
}

item10() {
    local d=$W/i10
    printf '1 screenshot %s/no/such/folder/a.png\n3 quit\n' "$W" >"$W/shot.txt"
    game -- --script "$W/shot.txt" --data-dir "$d"
    line 10 "a script's screenshot in a missing folder" "$(status); $(said a.png)"
    game -- --headless --frames 2 --screenshot "$W/b.png" --data-dir "$d"
    local made=no
    [[ -e $W/b.png ]] && made=yes
    line 10 "--headless --screenshot FILE" "$(status); written: $made; $(said screenshot)"
    printf '1 screenshot ""\n3 quit\n' >"$W/empty.txt"
    game -- --headless --script "$W/empty.txt" --data-dir "$d"
    line 10 "screenshot \"\"" "$(status); $(said screenshot)"
    printf '1 back\n2 qu\0it\n' >"$W/nul.txt"
    game -- --headless --script "$W/nul.txt" --data-dir "$d"
    line 10 "a NUL byte in a script" "$(status); $(said line)"
}

item11() {
    local jar=$BUILD/host/nolva_host.jar
    if [[ ! -e $jar ]] || ! command -v javac >/dev/null; then
        line 11 "onDestroy before onCreate" "no Java host in this build"
        return
    fi
    mkdir -p "$W/java-$LABEL/com/nolva/ex"
    cat >"$W/java-$LABEL/com/nolva/ex/DestroyFirst.java" <<'EOF'
package com.nolva.ex;

public final class DestroyFirst {
    public static void main(String[] args) {
        System.loadLibrary("nolva_sky");
        new GameActivity().onDestroy();
        GameActivity game = new GameActivity();
        int created = game.onCreate(new String[] {"--headless", "--data-dir", args[0]});
        int stepped = game.step(5);
        System.out.println("onCreate " + created + ", step(5) " + stepped + ", frames " + game.framesDrawn());
        game.onDestroy();
    }
}
EOF
    javac -cp "$jar" -d "$W/java-$LABEL" "$W/java-$LABEL/com/nolva/ex/DestroyFirst.java" || return
    java -Djava.library.path="$BUILD/host" -cp "$jar:$W/java-$LABEL" com.nolva.ex.DestroyFirst "$W/i11-$LABEL" \
        >"$OUT" 2>"$ERR"
    rc=$?
    line 11 "onDestroy before onCreate, then a game" "$(status); $(said onCreate) $(said 'started already')"
}

item12() {
    local d=$W/i12
    seed "$d" levelStar1=2147483647 LastLevel=22 Prize=999999
    game -- --headless --frames 3 --data-dir "$d"
    line 12 "levelStar1=2147483647 Prize=999999" "$(status); after: $(values "$d" levelStar1 Prize); $(count outside) line(s)"
}

# ---- further attacks ---------------------------------------------------------

further_paths() {
    local d="$W/a folder with spaces/ñølva ☆ data"
    game -- --headless --autoplay --data-dir "$d"
    line F1 "data dir with spaces and non-ASCII, autoplay" "$(status); $(stars "$d")"

    local home=$W/home
    mkdir -p "$home"
    for xdg in "relative/data" ""; do
        rm -rf "$home/.local" "$W/cwd"
        mkdir -p "$W/cwd"
        (cd "$W/cwd" && env HOME="$home" XDG_DATA_HOME="$xdg" timeout 60 "$PROG" --headless --frames 3 >"$OUT" 2>"$ERR")
        rc=$?
        local where=""
        [[ -e $home/.local/share/nolva-sky/settings.sqlite ]] && where+="HOME/.local/share/nolva-sky "
        [[ -e $W/cwd/$xdg/nolva-sky/settings.sqlite ]] && where+="./$xdg/nolva-sky "
        line F2 "XDG_DATA_HOME=\"$xdg\"" "$(status); store in: ${where:-nowhere}"
    done

    mkdir -p "$W/other-disk"
    ln -s "$W/other-disk" "$W/linked-data"
    game -- --headless --autoplay --data-dir "$W/linked-data"
    line F3 "data dir a link to another folder, autoplay" "$(status); $(stars "$W/other-disk")"
    "$PROG" --headless --frames 100000000 --data-dir "$W/other-disk" >/dev/null 2>&1 &
    local first=$!
    sleep 1
    game -- --headless --frames 2 --data-dir "$W/linked-data"
    line F3 "  a second copy through the link" "$(status); $(said "another copy")"
    kill -TERM "$first"
    wait "$first"
}

further_store_link() {
    local d=$W/f4
    seed "$W/f4-elsewhere" Prize=42
    local sum
    sum=$(sha256sum <"$W/f4-elsewhere/settings.sqlite")
    mkdir -p "$d"
    ln -s "$W/f4-elsewhere/settings.sqlite" "$d/settings.sqlite"
    game -- --headless --autoplay --data-dir "$d"
    local same=changed
    [[ $(sha256sum <"$W/f4-elsewhere/settings.sqlite") == "$sum" ]] && same=untouched
    [[ -L $d/settings.sqlite ]] && same+=", link left"
    line F4 "settings.sqlite a link, autoplay" "$(status); target $same; $(said '^E/')"
}

further_asset_links() {
    own_assets "$BUILD"
    if [[ $PROG == "$BUILD/nolva_sky" ]]; then
        line F5 "the asset folder a link" "skipped: this build reads a fixed folder"
        put_assets_back
        return
    fi
    mv "$ASSETS" "$ASSETS-real"
    ln -s "$ASSETS-real" "$ASSETS"
    game -- --headless --autoplay --data-dir "$W/f5a"
    line F5 "the asset folder a link, autoplay" "$(status); $(count '^E/') error line(s)"
    # As Debian does with fonts another package ships.
    mv "$ASSETS-real/gfx/NolvaSans-Medium.ttf" "$W/font.ttf"
    ln -s "$W/font.ttf" "$ASSETS-real/gfx/NolvaSans-Medium.ttf"
    game -- --headless --frames 60 --data-dir "$W/f5b"
    line F5 "a font file a link to another folder" "$(status); $(count '^E/') error line(s) $(said '^E/')"
    rm "$ASSETS"
    mv "$ASSETS-real" "$ASSETS"
    put_assets_back
}

further_kill() {
    # Each run from a fresh store, killed while it saves a win every few milliseconds.
    local d pid bad=0 lost=0 runs=0 t
    for t in 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.25 0.35 0.45 0.55 0.65 0.75 0.15; do
        d=$W/f6-$t
        fresh_store "$d"
        "$PROG" --headless --autoplay --data-dir "$d" >/dev/null 2>&1 &
        pid=$!
        sleep "$t"
        kill -KILL "$pid" 2>/dev/null || continue
        wait "$pid" 2>/dev/null
        runs=$((runs + 1))
        # What a reader finds after the kill is what was flushed.
        dump "$d" >"$W/killed.txt" 2>/dev/null || bad=$((bad + 1))
        "$PROG" --headless --frames 2 --data-dir "$d" >/dev/null 2>&1
        [[ $(sql "$d/settings.sqlite" "pragma quick_check") == ok ]] || bad=$((bad + 1))
        dump "$d" >"$W/restarted.txt"
        lost=$((lost + $(comm -23 <(sort "$W/killed.txt") <(sort "$W/restarted.txt") | wc -l)))
    done
    line F6 "kill -9 mid-autoplay x$runs, then a restart" "unreadable or damaged: $bad; flushed values lost: $lost"
}

further_read_only_file() {
    local d=$W/f7
    seed "$d" Prize=5
    chmod 777 "$d"
    chmod 444 "$d/settings.sqlite"
    local sum
    sum=$(sha256sum <"$d/settings.sqlite")
    game --as-other -- --headless --autoplay --data-dir "$d"
    local same=changed
    [[ $(sha256sum <"$d/settings.sqlite") == "$sum" ]] && same=untouched
    line F7 "a read-only store file, full autoplay" "$(status); file $same; $(count 'not be kept') + $(count 'could not be saved') lines"
}

further_early_signal() {
    # "143-" : killed before the program touched its data directory.
    local t d pid args outcomes
    for args in "--headless --autoplay" "--frames 100000" ""; do
        outcomes=""
        for t in 0 0.005 0.01 0.02 0.05 0.1 0.2; do
            d=$W/f8-$RANDOM
            # shellcheck disable=SC2086
            "$PROG" $args --data-dir "$d" >"$OUT" 2>"$ERR" &
            pid=$!
            sleep "$t"
            kill -TERM "$pid"
            wait "$pid"
            rc=$?
            outcomes+="$rc"
            [[ -e $d ]] || outcomes+="-"
            outcomes+=" "
        done
        local who="a player's window"
        [[ -n $args ]] && who=$args
        line F8 "SIGTERM at 0..0.2 s: $who" "exit statuses: $outcomes"
    done
}

# ---- the fourth round ------------------------------------------------------

# peak CMD...: runs CMD with time and peak memory in $W/time.
peak() { /usr/bin/time -f "%e s, %M KB peak" -o "$W/time" "$@" >"$OUT" 2>"$ERR"; rc=$?; }

item4_5() {
    printf '1 back\n' >"$W/huge.txt"
    truncate -s 1G "$W/huge.txt"
    peak "$PROG" --headless --script "$W/huge.txt" --data-dir "$W/r5"
    line 4.5 "--script a 1 GiB sparse file (NULs from line 2)" "$(status); $(tail -1 "$W/time"); $(said "line 2")"
    python3 -c 'import sys
with open(sys.argv[1], "w") as f:
    for i in range(2000000): f.write(f"{i} move 160 {i % 500}\n")' "$W/valid.txt"
    peak "$PROG" --headless --frames 1 --script "$W/valid.txt" --data-dir "$W/r5"
    line 4.5 "  2,000,000 good lines (40 MB), 1 frame" "$(status) (the script unfinished); $(tail -1 "$W/time")"
}

item4_6() {
    local d=$W/r6
    seed "$d" LastLevel=120 $(for s in $(seq 1 119); do ((s % 11)) && echo "levelStar$s=3"; done)
    "$PROG" --headless --autoplay --data-dir "$d" 2>&1 | true
    rc=${PIPESTATUS[0]}
    line 4.6 "autoplay of the last level, 2>&1 | true" "$(status); $(stars "$d")"
    "$PROG" --headless --frames 30 --data-dir "$d" 2>&1 | true
    rc=${PIPESTATUS[0]}
    line 4.6 "--frames 30, 2>&1 | true" "$(status)"
}

# serve PAGE [OPTIONS...]: the build's checkout's page server on a free
# port of 127.0.0.1; $PORT, $SERVER afterwards (stop with kill).
serve() {
    local page=$1
    shift
    python3 -u "$SERVE" --port 0 "$@" "$page" >"$W/served.txt" 2>"$W/server-err.txt" &
    SERVER=$!
    PORT=""
    for _ in $(seq 100); do
        PORT=$(sed -n 's|.*served at http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$W/served.txt")
        [[ -n $PORT ]] && return
        sleep 0.05
    done
}
# fetch PATH [HEADER]: the status and Content-Encoding of a GET, and its first bytes.
fetch() {
    python3 - "$PORT" "$@" <<'EOF2'
import http.client, sys
c = http.client.HTTPConnection("127.0.0.1", int(sys.argv[1]), timeout=10)
try:
    c.request("GET", sys.argv[2], headers=dict([sys.argv[3].split(": ", 1)]) if len(sys.argv) > 3 else {})
    r = c.getresponse()
    print(r.status, r.getheader("Content-Encoding") or "-", r.read()[:24])
except Exception as e:
    print("no answer:", type(e).__name__)
EOF2
}

item4_7to10() {
    SERVE=$(dirname "$(dirname "$BUILD")")/scripts/serve_web.py
    if [[ ! -e $SERVE ]]; then
        line 4.7 "the page server" "no scripts/serve_web.py beside this build"
        return
    fi
    local page=$W/page
    mkdir -p "$page"
    echo "<!doctype html>home" >"$page/index.html"
    echo "plain" >"$page/a.js"
    echo "precious, outside the page folder" >"$W/secret"
    ln -sf "$W/secret" "$page/a.js.br"
    ln -sf "$W/secret" "$page/a.js.gz"
    serve "$page"
    line 4.7 "a.js.br, a.js.gz links to a file outside" "br: $(fetch /a.js 'Accept-Encoding: br'); gzip: $(fetch /a.js 'Accept-Encoding: gzip')"
    rm "$page/a.js.br" "$page/a.js.gz"
    echo "brotli" >"$page/a.js.br"
    echo "gzip" >"$page/a.js.gz"
    line 4.9 "Accept-Encoding: br;q=0" "$(fetch /a.js 'Accept-Encoding: br;q=0')"
    line 4.9 "Accept-Encoding: br;q=0, gzip" "$(fetch /a.js 'Accept-Encoding: br;q=0, gzip')"
    line 4.10 "GET /%00" "$(fetch /%00); then /a.js: $(fetch /a.js); traceback lines: $(grep -c Traceback "$W/server-err.txt")"
    python3 - "$PORT" "$SERVER" >"$W/idle.txt" <<'EOF2'
import os, socket, sys, threading, time
idle = []
def connect():
    try:
        idle.append(socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=5))
    except OSError:
        pass
clients = [threading.Thread(target=connect) for _ in range(1000)]
for c in clients:
    c.start()
for c in clients:
    c.join()
time.sleep(1)
print(f"{len(os.listdir(f'/proc/{sys.argv[2]}/task'))} ({len(idle)} connected within 5 s)")
EOF2
    line 4.8 "1,000 clients that send nothing" "server threads: $(cat "$W/idle.txt")"
    kill "$SERVER"
    wait "$SERVER" 2>/dev/null
    local args
    for args in "--port 70000" "--port -5"; do
        # shellcheck disable=SC2086
        timeout 10 python3 "$SERVE" $args "$page" >"$OUT" 2>"$ERR"
        rc=$?
        line 4.10 "serve_web.py $args" "$(status); $(wc -l <"$ERR") line(s): $(tail -1 "$ERR" | cut -c1-70)"
    done
    python3 -c 'import socket, time
s = socket.socket(); s.bind(("127.0.0.1", 65535)); s.listen(); time.sleep(15)' &
    local holder=$!
    sleep 0.5
    timeout 10 python3 "$SERVE" --port 65535 "$page" >"$OUT" 2>"$ERR"
    rc=$?
    line 4.10 "serve_web.py --port 65535, busy" "$(status); $(wc -l <"$ERR") line(s): $(tail -1 "$ERR" | cut -c1-70)"
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
}

item4_11() {
    # A copy of the program in a folder anyone may write to, as /tmp/X/nolva_sky,
    # with the game's files planted where it looked first.
    local open=$W/open
    mkdir -p "$open/X" "$open/share/games"
    cp "$BUILD/nolva_sky" "$open/X/nolva_sky"
    cp -rL "$BUILD/assets" "$open/share/games/nolva-sky"
    chmod 1777 "$open"
    PROG=$open/X/nolva_sky
    game -- --headless --frames 30 --data-dir "$W/r11"
    line 4.11 "/tmp-like X/nolva_sky, files planted in ../share" "$(status); $(said 'no game files' | cut -c1-60)"
    PROG=$BUILD/nolva_sky
}

item4_12() {
    own_assets "$BUILD"
    if [[ $PROG == "$BUILD/nolva_sky" ]]; then
        line 4.12 "an empty assets folder" "skipped: this build reads a fixed folder"
        put_assets_back
        return
    fi
    rm -rf "${ASSETS:?}"/*
    game -- --headless --frames 60 --data-dir "$W/r12"
    line 4.12 "an empty assets folder, 60 frames" "$(status); $(said 'no game files' | cut -c1-80)"
    cp -rL "$BUILD/assets/." "$ASSETS/"
    rm "$ASSETS/gfx/home_bg.jpg"
    game -- --headless --frames 60 --data-dir "$W/r12"
    line 4.12 "  home_bg.jpg gone, 60 frames" "$(status); $(said 'home_bg' | cut -c1-80)"
    put_assets_back
}

item4_14() {
    local cwd=$W/r14
    rm -rf "$cwd"
    mkdir -p "$cwd"
    chmod 777 "$cwd"
    (cd "$cwd" && env -u XDG_DATA_HOME HOME=relative "${AS_OTHER[@]+"${AS_OTHER[@]}"}" timeout 60 "$PROG" --headless --frames 3 >"$OUT" 2>"$ERR")
    rc=$?
    local where=nowhere
    [[ -e $cwd/relative/.local/share/nolva-sky/settings.sqlite ]] && where="./relative/.local/share/nolva-sky"
    line 4.14 "HOME=relative, XDG_DATA_HOME unset" "$(status); store in: $where; $(said '^E/' | cut -c1-70)"
}

# ---- the fourth round, continued: gate stars, the clock, the autoplayer, drafts, option lines

r4_gate_stars() {
    local d=$W/r4-1
    seed "$d" LastLevel=12 levelStar1=3 levelStar11=3
    game -- --headless --frames 3 --data-dir "$d"
    line R4.1 "levelStar11=3 (a gate, never played)" "$(status); after: $(values "$d" levelStar11); $(count levelStar11) line(s)"
    d=$W/r4-1-late
    seed "$d" LastLevel=12 levelStar1=3 levelStar11=3
    lock "$d/settings.sqlite" 0.3
    game -- --headless --frames 20000 --data-dir "$d"
    unlock
    line R4.1 "  the same in a file locked 0.3 s at start" "$(status); after: $(values "$d" levelStar11); $(count levelStar11) line(s)"
}

# The clock's date outside years 1-9999 (faketime, Debian's faketime package).
r4_clock() {
    local clock d
    if ! command -v faketime >/dev/null; then
        line R4.2 "--daily with the clock at year 10000 or 0" "skipped: no faketime"
        return
    fi
    for clock in "10000-01-01 12:00:00" "0000-06-01 12:00:00"; do
        d=$W/r4-2-${clock%%-*}
        faketime "$clock" timeout 600 "$PROG" --headless --autoplay --daily --data-dir "$d" >"$OUT" 2>"$ERR"
        rc=$?
        local kept="no store"
        [[ -e $d/settings.sqlite ]] && kept=$(stars "$d")
        line R4.2 "--daily --autoplay, the clock at ${clock%% *}" "$(status); $kept; $(said 'no sky')"
    done
}

r4_autoplay_days() {
    local day
    for day in 2027-10-06 2029-06-14; do
        game -- --headless --autoplay --daily "$day" --data-dir "$W/r4-3-$day"
        line R4.3 "--daily $day --autoplay" "$(status); $(said 'won the sky\|sky won')"
    done
}

r4_long_draft() {
    local d mb
    for mb in 2.6 8.8; do
        d=$W/r4-4-$mb
        fresh_store "$d"
        python3 - "$d/settings.sqlite" "$mb" <<'PY'
import sqlite3, sys
points = "(100.05,200.05)" * int(float(sys.argv[2]) * 1e6 / 15)
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("insert or replace into settings values('SkyEditorDraft', ?)", ("1#" + points + "####",))
PY
        /usr/bin/time -f "%e s, %M KB peak" -o "$W/time" timeout 600 "$PROG" --headless --editor --frames 2 \
            --data-dir "$d" >"$OUT" 2>"$ERR"
        rc=$?
        line R4.4 "a $mb MB editor draft in the store, --editor" "$(status); $(cat "$W/time"); $(said 'draft' | cut -c1-60)"
    done
}

r4_option_lines() {
    local args
    # One argument list per line, split by the shell as a player would type it.
    while IFS= read -r args; do
        eval "game -- --headless --frames 1 --data-dir \"\$W/r4-13\" $args"
        line R4.13 "$(printf '%s' "$args" | cat -v)" "$(status); $(head -1 "$ERR" | cat -v | cut -c1-70)"
    done <<'ARGS'
--daily ""
--daily -1
--sky --data-dir D
--daily $'20\e[31m26'
ARGS
}

for BUILD in "$@"; do
    BUILD=$(cd "$BUILD" && pwd)
    PROG=$BUILD/nolva_sky
    LABEL=$(basename "$(dirname "$(dirname "$BUILD")")")-$(basename "$BUILD")  # checkout-preset
    W=$ROOT/$LABEL  # each build's attacks in a folder of their own
    mkdir -p "$W"
    chmod 755 "$W"
    OUT=$W/out.txt
    ERR=$W/err.txt
    for item in 1 2 3 4 5 6 7 8 9 10 11 12; do wanted "$item" && "item$item"; done
    wanted F1 && further_paths
    wanted F4 && further_store_link
    wanted F5 && further_asset_links
    wanted F6 && further_kill
    wanted F7 && further_read_only_file
    wanted F8 && further_early_signal
    wanted 4.5 && item4_5
    wanted 4.6 && item4_6
    { wanted 4.7 || wanted 4.8 || wanted 4.9 || wanted 4.10; } && item4_7to10
    wanted 4.11 && item4_11
    wanted 4.12 && item4_12
    wanted 4.14 && item4_14
    wanted R4.1 && r4_gate_stars
    wanted R4.2 && r4_clock
    wanted R4.3 && r4_autoplay_days
    wanted R4.4 && r4_long_draft
    wanted R4.13 && r4_option_lines
done
