#!/usr/bin/env python3
"""The release notes of CHANGELOG.md as the packages carry them: the Debian
changelog (debian/changelog, which the package check holds to this) and the
AppStream metainfo with its release entries. The newest entry must be the
version being packaged, so a package never ships the notes of the release
before it.

  release_notes.py debian CHANGELOG PACKAGE VERSION REVISION MAINTAINER OUT   (OUT.gz: compressed)
  release_notes.py metainfo CHANGELOG VERSION TEMPLATE DESCRIPTION OUT [KEY=VALUE...]
"""
import datetime
import gzip
import re
import sys
import textwrap
from xml.sax.saxutils import escape

import templates

HEADING = re.compile(r"^## (\d+(?:\.\d+)*) - (\d{4}-\d{2}-\d{2})\s*$")
# English names whatever the locale, as the Debian changelog wants them.
WEEKDAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


class Entry:
    def __init__(self, version, date):
        self.version = version
        self.date = date
        self.blocks = []  # ("p", text) or ("li", text), in order


def plain(text):
    """Markdown's code marks dropped: the notes read as plain text."""
    return " ".join(text.replace("`", "").split())


def read_entries(path):
    entries = []
    block = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            heading = HEADING.match(line)
            if heading:
                try:
                    date = datetime.date.fromisoformat(heading.group(2))
                except ValueError:
                    sys.exit(f"{path}:{number}: no such date {heading.group(2)}")
                entries.append(Entry(heading.group(1), date))
                block = None
            elif line.startswith("## "):
                sys.exit(f"{path}:{number}: a release heading is '## VERSION - YYYY-MM-DD', not '{line}'")
            elif not entries:
                continue  # the file's own title and introduction
            elif not line.strip():
                block = None
            elif line.startswith("- "):
                block = ["li", line[2:]]
                entries[-1].blocks.append(block)
            elif block is not None and (block[0] == "p" or line.startswith(" ")):
                block[1] += " " + line
            else:
                block = ["p", line]
                entries[-1].blocks.append(block)
    for entry in entries:
        entry.blocks = [(kind, plain(text)) for kind, text in entry.blocks]
    return entries


def checked_entries(path, version):
    entries = read_entries(path)
    if not entries:
        sys.exit(f"{path}: no release entries")
    if entries[0].version != version:
        sys.exit(f"{path}: the newest entry is {entries[0].version}, the project is {version}: "
                 f"add the release's notes at the top")
    return entries


def changelog_date(date):
    return f"{WEEKDAYS[date.weekday()]}, {date.day:02d} {MONTHS[date.month - 1]} {date.year} 12:00:00 +0000"


def debian_changelog(entries, package, revision, maintainer):
    text = ""
    for i, entry in enumerate(entries):
        # Only the newest entry has a later package revision; each release began at 1.
        text += f"{package} ({entry.version}-{revision if i == 0 else 1}) unstable; urgency=medium\n\n"
        for _, block in entry.blocks:
            text += textwrap.fill(block, width=78, initial_indent="  * ", subsequent_indent="    ") + "\n"
        text += f"\n -- {maintainer}  {changelog_date(entry.date)}\n\n"
    return text.rstrip("\n") + "\n"


def description_xml(paragraphs):
    return "\n".join(f"<p>{escape(p)}</p>" for p in paragraphs)


def releases_xml(entries):
    lines = []
    for entry in entries:
        lines.append(f'<release version="{entry.version}" date="{entry.date.isoformat()}">')
        lines.append("  <description>")
        in_list = False
        for kind, text in entry.blocks:
            if kind == "li" and not in_list:
                lines.append("    <ul>")
            if kind != "li" and in_list:
                lines.append("    </ul>")
            in_list = kind == "li"
            lines.append(f"      <li>{escape(text)}</li>" if in_list else f"    <p>{escape(text)}</p>")
        if in_list:
            lines.append("    </ul>")
        lines.append("  </description>")
        lines.append("</release>")
    return "\n".join(lines)


def read_paragraphs(path):
    """The package's long description: paragraphs split by blank lines."""
    with open(path, encoding="utf-8") as f:
        return [" ".join(p.split()) for p in f.read().split("\n\n") if p.strip()]


def write_gzip(path, text):
    # No name and no time in the header: the same notes make the same bytes.
    with open(path, "wb") as f:
        f.write(gzip.compress(text.encode("utf-8"), compresslevel=9, mtime=0))


def main(argv):
    if len(argv) == 8 and argv[1] == "debian":
        _, _, changelog, package, version, revision, maintainer, out = argv
        text = debian_changelog(checked_entries(changelog, version), package, revision, maintainer)
        if out.endswith(".gz"):
            write_gzip(out, text)
        else:
            with open(out, "w", encoding="utf-8") as f:
                f.write(text)
    elif len(argv) >= 7 and argv[1] == "metainfo":
        changelog, version, template, description, out = argv[2:7]
        values = {key: escape(value, {'"': "&quot;"}) for key, value in templates.values_from(argv[7:]).items()}
        values["DESCRIPTION"] = description_xml(read_paragraphs(description))
        values["RELEASES"] = releases_xml(checked_entries(changelog, version))
        with open(template, encoding="utf-8") as f:
            text = templates.fill(f.read(), values, template)
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
