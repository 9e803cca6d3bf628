#!/usr/bin/env python3
"""Package files made from the program's own usage text (--help), so they
never drift from it: the manual page's options, and the desktop entry's
actions (an action naming an option the program lacks is left out, so the
menu never offers a start that fails). The manual's description is the
package's (description.txt), like the metainfo's.

  usage_files.py manpage PROGRAM TEMPLATE CHANGELOG DESCRIPTION VERSION OUT.gz [KEY=VALUE...]
  usage_files.py desktop PROGRAM TEMPLATE OUT [KEY=VALUE...]
"""
import os
import re
import subprocess
import sys

import release_notes
import templates

# "  --name VALUE      what it does", as the program's usage prints a row.
ROW = re.compile(r"^  (-\S+)(?: (\S+))? {2,}(\S.*)$")


def usage(program):
    """The options the program prints: (name, value or "", help) rows."""
    # HOME as "~" and no XDG_DATA_HOME: the default data directory reads as
    # the manual means it, not as the build machine's.
    env = {k: v for k, v in os.environ.items() if k != "XDG_DATA_HOME"}
    env["HOME"] = "~"
    text = subprocess.run([program, "--help"], env=env, check=True, capture_output=True, text=True).stdout
    rows = [ROW.match(line).groups() for line in text.splitlines() if ROW.match(line)]
    if not rows:
        sys.exit(f"{program} --help printed no options:\n{text}")
    return [(name, value or "", help) for name, value, help in rows]


def roff(text):
    """Plain text safe in a roff line: backslashes and hyphens escaped."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def option_items(rows):
    items = []
    for name, value, help in rows:
        head = f".B {roff(name)}"
        if value.startswith("["):
            head = f".BR {roff(name)} \" [\" \\fI{roff(value[1:-1])}\\fR ]"
        elif value:
            head = f".BI {roff(name)} \" \" {roff(value)}"
        items += [".TP", head, roff(help[0].upper() + help[1:]) + "."]
    return "\n".join(items)


def description_roff(paragraphs):
    """Paragraphs as roff, one sentence a line (roff's sentence spacing), .PP between."""
    return "\n.PP\n".join("\n".join(roff(s) for s in re.split(r"(?<=[.!?]) +", p)) for p in paragraphs)


def manpage(program, template, changelog, description, version, out, values):
    newest = release_notes.checked_entries(changelog, version)[0]
    values = {key: roff(value) for key, value in values.items()}
    if "SUMMARY" in values:  # the NAME line's whatis text, lower case as man pages have it
        values["SUMMARY"] = values["SUMMARY"][:1].lower() + values["SUMMARY"][1:]
    values.update(VERSION=roff(version), DATE=newest.date.isoformat(), OPTIONS=option_items(usage(program)),
                  DESCRIPTION=description_roff(release_notes.read_paragraphs(description)))
    with open(template, encoding="utf-8") as f:
        release_notes.write_gzip(out, templates.fill(f.read(), values, template))


def desktop(program, template, out, values):
    offered = {name for name, _, _ in usage(program)}
    with open(template, encoding="utf-8") as f:
        groups = re.split(r"\n(?=\[)", templates.fill(f.read(), values, template).strip("\n"))
    dropped = []
    for group in groups:
        action = re.match(r"\[Desktop Action (\S+)\]", group)
        exec_line = re.search(r"^Exec=(.*)$", group, re.M)
        if action and exec_line:
            missing = [word for word in exec_line.group(1).split() if word.startswith("-") and word not in offered]
            if missing:
                dropped.append(action.group(1))
                print(f"{out}: action {action.group(1)} left out: the program has no {' '.join(missing)}",
                      file=sys.stderr)
    kept = [g for g in groups if not any(g.startswith(f"[Desktop Action {a}]") for a in dropped)]

    def actions(match):
        names = [n for n in match.group(1).split(";") if n and n not in dropped]
        return "Actions=" + "".join(n + ";" for n in names) + "\n" if names else ""

    text = re.sub(r"^Actions=(.*)\n", actions, "\n".join(kept).rstrip("\n") + "\n", flags=re.M)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) >= 8 and argv[1] == "manpage":
        manpage(*argv[2:8], templates.values_from(argv[8:]))
    elif len(argv) >= 5 and argv[1] == "desktop":
        desktop(*argv[2:5], templates.values_from(argv[5:]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
