#!/usr/bin/env python3
"""Checks the release files scripts/package wrote, without installing
anything into the machine: the .deb is unpacked with dpkg -x into a
temporary root and its program plays the whole map from there with a
temporary home; Debian's validators and lintian judge the package; the web
archive is unpacked and its page must draw in Chromium.

  check_package.py [DIST]    (default: dist/ of this tree)

Every failure is listed; the exit status is 1 if there was any. The
screenshot of the menu entry goes to build/package/menu-entry.png.
"""
import gzip
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path

TREE = Path(__file__).resolve().parents[2]
NAME = "nolva-sky"
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)
    return ok


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def project_version():
    text = (TREE / "CMakeLists.txt").read_text()
    return re.search(r"project\(\w+ VERSION ([0-9.]+)", text).group(1)


def usage_options(program):
    """The option names the program's --help prints."""
    help_text = run(program, "--help").stdout
    return re.findall(r"^  (-\S+)", help_text, re.M)


def check_versions(root, deb, version):
    program = root / "usr/games" / NAME
    check(run(program, "--version").stdout == f"{NAME} {version}\n", f"--version prints '{NAME} {version}'")
    control_version = run("dpkg-deb", "--field", deb, "Version").stdout.strip()
    check(re.fullmatch(rf"{re.escape(version)}-\d+", control_version) is not None,
          f"the package's version {control_version} is {version} with a revision")
    changelog = gzip.decompress((root / "usr/share/doc" / NAME / "changelog.Debian.gz").read_bytes()).decode()
    check(changelog.startswith(f"{NAME} ({control_version}) "), "changelog.Debian.gz opens with the package's version")
    metainfo = next((root / "usr/share/metainfo").glob("*.metainfo.xml")).read_text()
    releases = re.findall(r'<release version="([^"]+)" date="\d{4}-\d\d-\d\d"', metainfo)
    check(releases[:1] == [version], f"the AppStream metainfo's newest release is {version}")


def check_fields(deb):
    fields = {key: run("dpkg-deb", "--field", deb, key).stdout.strip()
              for key in ("Section", "Priority", "Depends", "Maintainer")}
    check(fields["Section"] == "games" and fields["Priority"] == "optional", "section games, priority optional")
    depends = [d.split()[0] for d in fields["Depends"].split(", ")]
    # SDL2 itself comes from dpkg-shlibdeps, SDL2_mixer (loaded at run time) from the build.
    check({"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libc6"} <= set(depends),
          f"Depends holds what dpkg-shlibdeps found and SDL2_mixer: {fields['Depends']}")
    check(re.fullmatch(r"[^<>]+ <[^@\s]+@[^@\s]+>", fields["Maintainer"]) is not None,
          f"a maintainer with an address: {fields['Maintainer']}")


def check_assets(root):
    data = root / "usr/share/games" / NAME
    manifest = (TREE / "assets/manifest.txt").read_text().splitlines()
    expected = {line.split(" ", 2)[2] for line in manifest if line and not line.startswith("#")} | {"manifest.txt"}
    shipped = {str(p.relative_to(data)) for p in data.rglob("*") if p.is_file()}
    check(shipped == expected, "the shipped files are the manifest's, no more, no fewer"
          + (f" (extra {sorted(shipped - expected)}, missing {sorted(expected - shipped)})" if shipped != expected else ""))


def stars_saved(store):
    with sqlite3.connect(f"file:{store}?mode=ro", uri=True) as db:
        rows = db.execute("SELECT value FROM settings WHERE key LIKE 'levelStar%'").fetchall()
    return sum(int(value) for (value,) in rows)


def check_play(root, work):
    """The unpacked program, started from elsewhere and through a link, finds
    its files beside itself and plays the whole map into XDG_DATA_HOME."""
    home, data_home, elsewhere = work / "home", work / "data", work / "elsewhere"
    for folder in (home, data_home, elsewhere):
        folder.mkdir()
    env = dict(os.environ, HOME=str(home), XDG_DATA_HOME=str(data_home))
    program = root / "usr/games" / NAME
    played = run(program, "--headless", "--autoplay", cwd=elsewhere, env=env, timeout=600)
    check(played.returncode == 0 and "won 110 levels with 330 stars" in played.stderr + played.stdout,
          f"the unpacked program plays the whole map (exit {played.returncode}, {played.stderr.strip()[-200:]})")
    store = data_home / NAME / "settings.sqlite"
    check(store.is_file() and stars_saved(store) == 330, "330 stars saved under XDG_DATA_HOME")
    link = elsewhere / NAME
    link.symlink_to(program)
    frames = run(link, "--headless", "--frames", "3", "--data-dir", str(work / "linked"), cwd=home, env=env)
    check(frames.returncode == 0, "started through a link, it still finds its files " + frames.stderr.strip())


def check_documents(root, work):
    program = root / "usr/games" / NAME
    options = usage_options(program)
    manual = gzip.decompress((root / "usr/share/man/man6" / f"{NAME}.6.gz").read_bytes()).decode()
    section = manual.split("\n.SH OPTIONS\n", 1)[-1].split("\n.SH ", 1)[0]
    documented = [o.replace("\\-", "-") for o in re.findall(r"^\.TP\n\.B[IR]? (\\-\S+)", section, re.M)]
    check(documented == options, f"the manual page documents what --help prints: {options}")
    entry = (root / "usr/share/applications" / f"{NAME}.desktop").read_text()
    action_options = re.findall(r"^Exec=\S+ (.*)$", entry, re.M)
    missing = [word for line in action_options for word in line.split() if word.startswith("-") and word not in options]
    check(not missing, f"every desktop action starts an option the program has (missing {missing})")
    # The template too: it holds the actions a build may leave out.
    template = work / f"{NAME}.desktop"
    template.write_text((TREE / "packaging" / f"{NAME}.desktop.in").read_text())
    result = run("desktop-file-validate", template)
    check(result.returncode == 0 and not result.stdout.strip(), f"desktop-file-validate of the template {result.stdout}")


def check_validators(root, deb):
    entry = root / "usr/share/applications" / f"{NAME}.desktop"
    result = run("desktop-file-validate", entry)
    check(result.returncode == 0 and not result.stdout.strip(), f"desktop-file-validate {result.stdout}")
    metainfo = next((root / "usr/share/metainfo").glob("*.metainfo.xml"))
    result = run("appstreamcli", "validate", "--no-net", metainfo)
    check(result.returncode == 0, f"appstreamcli validate --no-net: {result.stdout.strip().splitlines()[-1:]}")
    result = run("lintian", "--fail-on", "error", deb)
    print(result.stdout + result.stderr, end="")
    check(result.returncode == 0, "lintian reports no error")


def check_web(archive, root, work, version):
    top = f"{NAME}-web-{version}"
    names = run("tar", "--list", "--file", archive).stdout.split()
    check(all(n.rstrip("/") == top or n.startswith(top + "/") for n in names) and f"{top}/index.html" in names,
          f"the web archive holds one folder {top} with index.html")
    (work / "web").mkdir()
    run("tar", "--extract", "--file", archive, "--directory", work / "web")
    shots = TREE / "build/package"
    shots.mkdir(parents=True, exist_ok=True)
    env = dict(os.environ, SKY_PAGE_DIR=str(work / "web" / top), SKY_PACKAGE_ROOT=str(root),
               SKY_SCREENSHOT_DIR=str(shots))
    result = run("node", "--no-experimental-fetch", "--test", Path(__file__).parent / "browser.test.mjs",
                 cwd=TREE / "tests/web", env=env, timeout=600)
    check(result.returncode == 0, "the unpacked page draws in Chromium; the menu entry's icon is found by name"
          + ("" if result.returncode == 0 else "\n" + result.stdout + result.stderr))


def main():
    dist = Path(sys.argv[1] if len(sys.argv) > 1 else TREE / "dist").resolve()
    debs, archives = sorted(dist.glob(f"{NAME}_*.deb")), sorted(dist.glob(f"{NAME}-web-*.tar.gz"))
    if not check(len(debs) == 1 and len(archives) == 1,
                 f"one {NAME}_*.deb and one {NAME}-web-*.tar.gz in {dist}: {[p.name for p in debs + archives]}"):
        return 1
    deb, archive = debs[0], archives[0]
    # The names the packaging gives, with the project's version.
    version = project_version()
    arch = run("dpkg", "--print-architecture").stdout.strip()
    check(deb.name == f"{NAME}_{version}_{arch}.deb", f"{deb.name} is named {NAME}_{version}_{arch}.deb")
    check(archive.name == f"{NAME}-web-{version}.tar.gz", f"{archive.name} is named {NAME}-web-{version}.tar.gz")
    # Under the build tree, not /tmp: the program takes no files from under a folder anyone may write to.
    (TREE / "build").mkdir(exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="package-check-", dir=TREE / "build") as temp:
        work = Path(temp)
        root = work / "root"
        check(run("dpkg", "-x", deb, root).returncode == 0, "dpkg -x unpacks the package")
        check_versions(root, deb, version)
        check_fields(deb)
        check_assets(root)
        check_play(root, work)
        check_documents(root, work)
        check_validators(root, deb)
        check_web(archive, root, work, version)
    print(f"{len(failures)} failed" if failures else "all package checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
