#!/usr/bin/env python3
"""Prints deb-src entries for the suite SUITE, made from this machine's own
deb entries: the same URIs, suites, components and keyring, so the source
comes from whatever mirror the machine already uses.

Usage: deb_src_sources.py SUITE [APT_SOURCES_FOLDER]
Reads sources.list, sources.list.d/*.list (one-line form) and
sources.list.d/*.sources (deb822 form); prints deb822 stanzas, or nothing
when no deb entry names SUITE.
"""
import pathlib
import sys


def deb822_stanzas(text):
    """The stanzas of a deb822 file as lists of (field, value), comments out."""
    stanza, stanzas = [], []
    for line in text.splitlines():
        if line.startswith("#"):
            continue
        if not line.strip():
            if stanza:
                stanzas.append(stanza)
            stanza = []
        elif line[0] in " \t" and stanza:
            field, value = stanza[-1]
            stanza[-1] = (field, value + "\n" + line)
        elif ":" in line:
            field, value = line.split(":", 1)
            stanza.append((field.strip(), value.strip()))
    if stanza:
        stanzas.append(stanza)
    return stanzas


def one_line_stanzas(text):
    """The deb lines of a one-line sources file, as deb822 stanzas."""
    stanzas = []
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if not line.startswith("deb ") and not line.startswith("deb\t"):
            continue
        rest = line[3:].strip()
        options = []
        if rest.startswith("["):
            inside, _, rest = rest[1:].partition("]")
            options = inside.split()
        words = rest.split()
        if len(words) < 2:
            continue
        stanza = [("Types", "deb"), ("URIs", words[0]), ("Suites", words[1]),
                  ("Components", " ".join(words[2:]))]
        for option in options:
            key, _, value = option.partition("=")
            if key == "signed-by":
                stanza.append(("Signed-By", value))
        stanzas.append(stanza)
    return stanzas


def main():
    suite = sys.argv[1]
    folder = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else "/etc/apt")
    stanzas = []
    if (folder / "sources.list").is_file():
        stanzas += one_line_stanzas((folder / "sources.list").read_text())
    for path in sorted((folder / "sources.list.d").glob("*.list")):
        stanzas += one_line_stanzas(path.read_text())
    for path in sorted((folder / "sources.list.d").glob("*.sources")):
        stanzas += deb822_stanzas(path.read_text())
    printed = []
    for stanza in stanzas:
        fields = dict(stanza)
        if fields.get("Enabled", "yes").lower() == "no":
            continue
        if "deb" not in fields.get("Types", "").split():
            continue
        if suite not in fields.get("Suites", "").split():
            continue
        entry = ["Types: deb-src"]
        for field, value in stanza:
            if field in ("Types", "Architectures"):
                continue
            entry.append(f"{field}: {suite}" if field == "Suites" else f"{field}: {value}")
        printed.append("\n".join(entry))
    print("\n\n".join(printed))


if __name__ == "__main__":
    main()
