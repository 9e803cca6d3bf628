"""Fills the package's templates: @KEY@ stands for a value; a value of
several lines on a line of its own takes that line's indent. A key the
template names but the build does not give is an error, not a blank."""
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
