"""Fills the package's templates, the one way they are filled: @KEY@ stands
for a value; a value of several lines on a line of its own takes that
line's indent. A key the template names but the build does not give is an
error, not a blank. As a program it fills a template with build settings:

  templates.py TEMPLATE OUT [KEY=VALUE | KEY=<FILE]...

KEY=<FILE takes FILE's text as a Debian field's continuation lines do: a
blank line as "." (the copyright file's licence texts)."""
import re
import sys

KEY = re.compile(r"@([A-Z_]+)@")


def fill(text, values, name):
    def line(match):
        indent, key = match.group(1), match.group(2)
        if key not in values:
            sys.exit(f"{name}: no value for @{key}@")
        return "\n".join(indent + part if part else part for part in values[key].split("\n"))

    text = re.sub(r"^([ \t]*)@([A-Z_]+)@[ \t]*$", line, text, flags=re.M)

    def inline(match):
        if match.group(1) not in values:
            sys.exit(f"{name}: no value for @{match.group(1)}@")
        return values[match.group(1)]

    return KEY.sub(inline, text)


def values_from(arguments):
    """KEY=VALUE arguments as a dictionary."""
    values = {}
    for argument in arguments:
        key, sep, value = argument.partition("=")
        if not sep or not KEY.fullmatch(f"@{key}@"):
            sys.exit(f"not KEY=VALUE: {argument}")
        values[key] = value
    return values


def field_text(path):
    """A file's text, its blank lines as "." and no blank lines at its ends."""
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip() for line in f.read().strip("\n").split("\n")]
    return "\n".join(line or "." for line in lines)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    template, out = argv[1:3]
    values = values_from(argv[3:])
    for key, value in values.items():
        if value.startswith("<"):
            values[key] = field_text(value[1:])
    with open(template, encoding="utf-8") as f:
        text = fill(f.read(), values, template)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv)
