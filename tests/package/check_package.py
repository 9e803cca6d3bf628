#!/usr/bin/env python3
"""Checks the release files scripts/package wrote, without installing
anything into the machine: the .deb is unpacked with dpkg -x into a
temporary root and its program plays the whole map from there with a
temporary home, and opens its window under Xvfb, where every library it
loads must come with a package its Depends pull in; debian/ must agree
with CHANGELOG.md, LICENSE and the build's web link; Debian's validators
and lintian (pedantic) judge the package; the web archive is unpacked and
its page must draw in Chromium.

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
import shutil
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


def debian_version():
    return run("dpkg-parsechangelog", "-l", TREE / "debian/changelog", "-SVersion").stdout.strip()


def check_versions(root, deb, version):
    program = root / "usr/games" / NAME
    check(run(program, "--version").stdout == f"{NAME} {version}\n", f"--version prints '{NAME} {version}'")
    control_version = run("dpkg-deb", "--field", deb, "Version").stdout.strip()
    check(re.fullmatch(rf"{re.escape(version)}-\d+", control_version) is not None,
          f"the package's version {control_version} is {version} with a revision")
    changelog = gzip.decompress((root / "usr/share/doc" / NAME / "changelog.Debian.gz").read_bytes()).decode()
    check(changelog.startswith(f"{NAME} ({control_version}) "), "changelog.Debian.gz opens with the package's version")
    # debian/changelog is CHANGELOG.md's notes in Debian's form, as release_notes.py writes them.
    revision = control_version.rsplit("-", 1)[-1]
    maintainer = run("dpkg-deb", "--field", deb, "Maintainer").stdout.strip()
    with tempfile.TemporaryDirectory() as temp:
        made = Path(temp) / "changelog"
        run(sys.executable, "-B", TREE / "packaging/release_notes.py", "debian", TREE / "CHANGELOG.md", NAME,
            version, revision, maintainer, made)
        check(made.is_file() and made.read_text() == (TREE / "debian/changelog").read_text(),
              "debian/changelog is CHANGELOG.md's (packaging/release_notes.py debian writes it)")
    metainfo = next((root / "usr/share/metainfo").glob("*.metainfo.xml")).read_text()
    releases = re.findall(r'<release version="([^"]+)" date="\d{4}-\d\d-\d\d"', metainfo)
    check(releases[:1] == [version], f"the AppStream metainfo's newest release is {version}")


def relations(text):
    """A Depends-like field's package names: every alternative, no versions or architectures."""
    return [[alt.split()[0].split(":")[0] for alt in clause.split("|")]
            for clause in text.split(",") if clause.strip()]


def check_fields(deb):
    fields = {key: run("dpkg-deb", "--field", deb, key).stdout.strip()
              for key in ("Section", "Priority", "Depends", "Recommends", "Maintainer", "Description")}
    check(fields["Section"] == "games" and fields["Priority"] == "optional", "section games, priority optional")
    depends = {name for clause in relations(fields["Depends"]) for name in clause}
    # SDL2 itself comes from dpkg-shlibdeps; what the program opens at run time from debian/control.
    check({"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libegl1", "libc6"} <= depends,
          f"Depends holds what dpkg-shlibdeps found, SDL2_mixer and EGL: {fields['Depends']}")
    check("libgl1-mesa-dri" in fields["Recommends"], f"Mesa's drivers recommended: {fields['Recommends']}")
    check(re.fullmatch(r"[^<>]+ <[^@\s]+@[^@\s]+>", fields["Maintainer"]) is not None,
          f"a maintainer with an address: {fields['Maintainer']}")
    # The long description is description.txt's paragraphs.
    synopsis, _, long = fields["Description"].partition("\n")
    paragraphs = [" ".join(p.split()) for p in re.sub(r"^ *\.$", "", long, flags=re.M).split("\n\n")]
    description = (TREE / "packaging/description.txt").read_text()
    check(paragraphs == [" ".join(p.split()) for p in description.split("\n\n") if p.strip()],
          "the long description is packaging/description.txt's")
    check(synopsis == "star-linking puzzle game for one player", f"the synopsis says what it is: {synopsis}")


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


def field_text(text):
    """A copyright file's licence text as plain text: its indent and "." lines undone."""
    return "\n".join("" if line.strip() == "." else line[1:] for line in text.split("\n")).strip("\n")


def copyright_licences(text):
    """The stand-alone License paragraphs of a DEP-5 copyright file: name -> text."""
    licences = {}
    for paragraph in text.split("\n\n"):
        match = re.match(r"License: (\S+)\n((?: .*(?:\n|$))+)", paragraph)
        if match and not paragraph.startswith("Files:"):
            licences[match.group(1)] = field_text(match.group(2))
    return licences


def section(text, heading):
    """The text under a LICENSE heading (the heading, then a line of "=")."""
    after = text.split(f"\n{heading}\n", 1)[1].split("\n", 1)[1]
    return re.split(r"\n\n\n.*\n=+\n", after, maxsplit=1)[0].strip("\n")


def check_licences(root):
    """LICENSE, debian/copyright and what the package ships say the same."""
    installed = (root / "usr/share/doc" / NAME / "copyright").read_text()
    check(installed == (TREE / "debian/copyright").read_text(), "the package's copyright file is debian/copyright")
    licences = copyright_licences(installed)
    notice = (TREE / "LICENSE").read_text()
    plain = lambda text: [line.rstrip() for line in text.strip("\n").split("\n")]
    expected = {"Expat": section(notice, "MIT licence (Expat)"),
                "CC-BY-4.0": section(notice, "Creative Commons Attribution 4.0 International (CC BY 4.0)"),
                "OFL-1.1": (TREE / "assets/src/OFL-1.1.txt").read_text()}
    for name, text in expected.items():
        check(name in licences and plain(licences[name]) == plain(text),
              f"debian/copyright holds the full {name} text, the same as LICENSE's and the fonts'")
    used = set(re.findall(r"^License: (\S+)", installed, re.M)) - set(licences)
    words = {word for name in used for word in re.split(r" or | and ", name)}
    check(words <= set(licences), f"every licence a Files paragraph names has its text ({sorted(words - set(licences))})")


def check_addresses(root, deb):
    """Every address comes from the build's web link: the homepage field,
    the metainfo's url and id, the manual's SEE ALSO, the maintainer's host,
    debian/copyright's Source and contact."""
    metainfo_file = next((root / "usr/share/metainfo").glob("*.metainfo.xml"))
    metainfo = metainfo_file.read_text()
    link = re.search(r'<url type="homepage">([^<]+)</url>', metainfo).group(1)
    host = re.match(r"[a-z]+://([^/:]+)", link).group(1)
    appstream_id = ".".join(reversed(host.split("."))) + ".sky"
    check(re.search(rf"<id>{re.escape(appstream_id)}</id>", metainfo) is not None
          and metainfo_file.name == f"{appstream_id}.metainfo.xml", f"the AppStream id is {appstream_id}, from {link}")
    check(run("dpkg-deb", "--field", deb, "Homepage").stdout.strip() == link, f"the package's Homepage is {link}")
    manual = gzip.decompress((root / "usr/share/man/man6" / f"{NAME}.6.gz").read_bytes()).decode()
    check(link.replace("-", "\\-") in manual.split(".SH SEE ALSO", 1)[-1], "the manual's SEE ALSO names the link")
    maintainer = run("dpkg-deb", "--field", deb, "Maintainer").stdout.strip()
    check(maintainer.endswith(f"@{host}>"), f"the maintainer's address is at {host}: {maintainer}")
    copyright = (TREE / "debian/copyright").read_text()
    check(f"\nSource: {link}\n" in copyright and f"\nUpstream-Contact: {maintainer}\n" in copyright,
          "debian/copyright's Source and Upstream-Contact are the link and the maintainer")


def installed_packages():
    """Installed packages: name -> (relations of Depends and Pre-Depends), and virtual name -> providers."""
    listing = run("dpkg-query", "-W", "-f", "${Package}\t${Status}\t${Pre-Depends}, ${Depends}\t${Provides}\n").stdout
    depends, providers = {}, {}
    for line in listing.splitlines():
        name, status, needs, provides = line.split("\t")
        if not status.endswith(" installed"):
            continue
        depends[name] = relations(needs)
        for virtual in relations(provides):
            providers.setdefault(virtual[0], set()).add(name)
    return depends, providers


def closure(names, depends, providers):
    """The installed packages that names pull in, each clause by its installed alternatives."""
    seen, todo = set(), list(names)
    while todo:
        name = todo.pop()
        for real in ({name} if name in depends else set()) | providers.get(name, set()):
            if real not in seen:
                seen.add(real)
                todo += [alt for clause in depends[real] for alt in clause]
    return seen


def owners(paths):
    """The package owning each file (by its real path, with and without /usr for merged roots)."""
    found = {}
    for path in paths:
        real = os.path.realpath(path)
        for candidate in {path, real, real.removeprefix("/usr"), "/usr" + real if not real.startswith("/usr") else real}:
            result = run("dpkg-query", "-S", candidate)
            if result.returncode == 0:
                found[path] = result.stdout.split(":")[0].split(",")[0].strip()
                break
    return found


def check_libraries(root, deb, work):
    """The program opens its window under Xvfb (no GPU: Mesa's software
    renderer), and every library it loads comes with a package its Depends
    pull in; Mesa's DRI drivers, which draw there, with its Recommends.
    What the program opens at run time (SDL2_mixer, EGL through SDL) is
    where dpkg-shlibdeps cannot see it: this is what holds it in Depends."""
    if not check(shutil.which("xvfb-run") is not None, "xvfb-run is installed (bootstrap's WITH_PACKAGE)"):
        return
    program = root / "usr/games" / NAME
    log = work / "ld"
    env = {k: v for k, v in os.environ.items() if k != "SDL_VIDEODRIVER"}
    started = run("xvfb-run", "-a", "-s", "-screen 0 1024x1280x24", "env", "LD_DEBUG=files",
                  f"LD_DEBUG_OUTPUT={log}", program, "--frames", "20", "--data-dir", work / "xvfb-data",
                  env=env, timeout=120)
    if not check(started.returncode == 0, f"the program opens its window and draws under Xvfb "
                 f"(exit {started.returncode}, {started.stderr.strip()[-300:]})"):
        return
    loaded, opened = set(), set()  # every library; the names dlopen was asked for
    for output in work.glob("ld.*"):
        text = output.read_text()
        loaded |= set(re.findall(r"calling init: (\S+)", text))
        opened |= {os.path.basename(name) for name in re.findall(r"file=(\S+) \[0\];  dynamically loaded by", text)}
    loaded = {path for path in loaded if not path.startswith(str(root))}
    found = owners(loaded)
    check(set(found) == loaded, f"every library the program loads belongs to a package ({sorted(loaded - set(found))})")
    depends_fields = run("dpkg-deb", "--field", deb, "Depends", "Recommends")
    fields = dict(re.findall(r"^(\w+): (.*)$", depends_fields.stdout, re.M))
    installed, providers = installed_packages()
    pulled = closure([a for c in relations(fields.get("Depends", "")) for a in c], installed, providers)
    recommended = closure([a for c in relations(fields.get("Recommends", "")) for a in c], installed, providers)
    outside = {path: owner for path, owner in found.items() if owner not in pulled | recommended}
    check(not outside, f"every library loaded under Xvfb comes with Depends or Recommends: {len(found)} libraries"
          + (f"; outside: {outside}" if outside else ""))
    # What was opened at run time, the DRI drivers aside, is needed, not recommended.
    needed = {path: owner for path, owner in found.items() if os.path.basename(path) in opened and "/dri/" not in path}
    check(needed and all(owner in pulled for owner in needed.values()),
          f"every library opened at run time comes with Depends: {sorted(set(needed.values()))}")
    check(any(owner == "libgl1-mesa-dri" for owner in found.values()), "Mesa's software renderer drew the window")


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
    complaints = desktop_validate(template)
    check(not complaints, f"desktop-file-validate of the template {complaints}")


def desktop_validate(path):
    """desktop-file-validate's complaints, but for SingleMainWindow: Debian 12's
    validator predates the key (Desktop Entry 1.5), which the menus read."""
    result = run("desktop-file-validate", path)
    return [line for line in result.stdout.splitlines() if '"SingleMainWindow"' not in line]


def check_validators(root, deb):
    entry = root / "usr/share/applications" / f"{NAME}.desktop"
    complaints = desktop_validate(entry)
    check(not complaints, f"desktop-file-validate {complaints}")
    text = entry.read_text()
    check("\nSingleMainWindow=true\n" in text, "the desktop entry says SingleMainWindow=true")
    metainfo = next((root / "usr/share/metainfo").glob("*.metainfo.xml"))
    keywords = re.findall(r"<keyword>([^<]+)</keyword>", metainfo.read_text())
    entry_keywords = [k for k in re.search(r"^Keywords=(.*)$", text, re.M).group(1).split(";") if k]
    check(keywords == entry_keywords, f"the metainfo's keywords are the desktop entry's: {keywords}")
    check("<project_license>MIT AND CC-BY-4.0 AND OFL-1.1</project_license>" in metainfo.read_text(),
          "the metainfo's project_license is MIT AND CC-BY-4.0 AND OFL-1.1")
    result = run("appstreamcli", "validate", "--pedantic", "--no-net", metainfo)
    print(result.stdout, end="")
    # An id under a placeholder domain (.example, RFC 2606) reads as not reverse-DNS; a real one does not.
    notes = [line for line in result.stdout.splitlines() if re.match(r"[EWIP]: ", line)
             and not (metainfo.name.startswith("example.") and "cid-maybe-not-rdns" in line)]
    check(result.returncode == 0 and not notes, f"appstreamcli validate --pedantic --no-net: {notes}")
    # (Not --show-overrides: with it, lintian fails on the overridden tags too.)
    result = run("lintian", "--pedantic", "--fail-on", "error,warning", deb)
    print(result.stdout, end="")
    tags = re.findall(r"^([EW]): ", result.stdout, re.M)
    check(result.returncode == 0 and not tags, f"lintian --pedantic: no error, no warning ({len(tags)})")
    # Every override says why: each group of them (lines between blank ones) opens with a comment.
    for overrides in sorted((TREE / "debian").glob("**/*lintian-overrides")):
        groups = [g for g in overrides.read_text().split("\n\n") if g.strip()]
        bare = [g.split("\n")[0] for g in groups if not g.lstrip("\n").startswith("#")]
        check(not bare, f"every override in {overrides.relative_to(TREE)} follows its comment: {bare}")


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
    full = debian_version()
    arch = run("dpkg", "--print-architecture").stdout.strip()
    check(full.startswith(f"{version}-"), f"debian/changelog's newest version {full} is {version} with a revision")
    check(deb.name == f"{NAME}_{full}_{arch}.deb", f"{deb.name} is named {NAME}_{full}_{arch}.deb")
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
        check_libraries(root, deb, work)
        check_licences(root)
        check_addresses(root, deb)
        check_documents(root, work)
        check_validators(root, deb)
        check_web(archive, root, work, version)
    print(f"{len(failures)} failed" if failures else "all package checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
