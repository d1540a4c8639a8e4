#!/usr/bin/env python3
"""Fails unless each package holds the game's licence and, for every part of
others' that it ships, a notice with that part's licence text and where its
source is.

A Windows or web package (a zip, the setup program or the MSI) must hold
LICENSE.txt (the game's licence, as the source tree's LICENSE), NOTICE.txt,
every licence text NOTICE.txt names, and no library, plugin, font or
runtime that NOTICE.txt does not name as shipped. A Debian package must hold
the game's copyright file with its licence.

Usage: licences_test.py SOURCE_DIR PACKAGE...
"""

import os
import re
import subprocess
import sys
import tempfile
import zipfile

# Files of others' that a package may ship: each must be named in NOTICE.txt.
THIRD_PARTY = re.compile(r"\.(dll|ttf|wasm)$|^krelvina\.js$")
# The game's own program; krelvina.wasm holds Qt and the runtime too, and so
# must be named.
GAME_FILES = {"krelvina.exe"}


def unpack(package, folder):
    """Unpacks the package into the folder, as each kind allows."""
    if package.endswith(".zip"):
        with zipfile.ZipFile(package) as archive:
            archive.extractall(folder)
    elif package.endswith(".exe"):
        subprocess.run(["7z", "x", "-y", f"-o{folder}", package], check=True,
                       stdout=subprocess.DEVNULL)
    elif package.endswith(".msi"):
        subprocess.run(["msiextract", "-C", folder, package], check=True,
                       stdout=subprocess.DEVNULL)
    elif package.endswith(".deb"):
        subprocess.run(["dpkg-deb", "-x", package, folder], check=True)
    else:
        raise SystemExit(f"{package}: not a package this test knows")


def package_root(folder, name):
    """The folder of the unpacked tree that holds the file given."""
    for root, _, files in os.walk(folder):
        if name in files:
            return root
    return None


def notice_faults(root, source):
    """What the unpacked Windows or web package at root lacks."""
    faults = []
    with open(os.path.join(source, "LICENSE"), encoding="utf-8") as licence:
        game_licence = licence.read()
    shipped_licence = os.path.join(root, "LICENSE.txt")
    if not os.path.isfile(shipped_licence):
        return ["no LICENSE.txt"]
    with open(shipped_licence, encoding="utf-8") as licence:
        if licence.read() != game_licence:
            faults.append("LICENSE.txt is not the game's licence")
    with open(os.path.join(root, "NOTICE.txt"), encoding="utf-8") as notice_file:
        notice = notice_file.read()
    texts = re.findall(r"Licence text and copyright holders: (\S+)", notice)
    common = re.search(r"/usr/share/common-licenses/ \(([^)]*)\)", notice)
    texts += [f"licences/{name}.txt" for name in (common.group(1).split(", ") if common else [])]
    if not texts:
        faults.append("NOTICE.txt names no licence text")
    for text in texts:
        path = os.path.join(root, text)
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            faults.append(f"NOTICE.txt names {text}, which the package lacks")
    if len(re.findall(r"Source: the Debian source package \S+ \S+", notice)) != len(
            re.findall(r"^\* ", notice, re.MULTILINE)):
        faults.append("a part in NOTICE.txt does not say where its source is")
    shipped = " ".join(re.findall(r"Shipped as: (.*)", notice))
    for folder, subfolders, files in os.walk(root):
        # The setup program's own plugins, which run while it installs and
        # are never installed.
        subfolders[:] = [name for name in subfolders if name != "$PLUGINSDIR"]
        for name in files:
            if THIRD_PARTY.search(name) and name not in GAME_FILES and name not in shipped:
                faults.append(f"{os.path.relpath(os.path.join(folder, name), root)} is shipped "
                              f"with no notice")
    return faults


def faults_of(package, source):
    with tempfile.TemporaryDirectory() as folder:
        unpack(package, folder)
        if package.endswith(".deb"):
            copyright_file = os.path.join(folder, "usr/share/doc/krelvina/copyright")
            if not os.path.isfile(copyright_file):
                return ["no usr/share/doc/krelvina/copyright"]
            with open(copyright_file, encoding="utf-8") as text:
                return [] if "License: MIT" in text.read() else ["the copyright file has no MIT licence"]
        root = package_root(folder, "NOTICE.txt")
        if root is None:
            return ["no NOTICE.txt"]
        return notice_faults(root, source)


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    source, packages = sys.argv[1], sys.argv[2:]
    failed = 0
    for package in packages:
        faults = faults_of(package, source)
        for fault in faults:
            print(f"{os.path.basename(package)}: {fault}")
        if not faults:
            print(f"{os.path.basename(package)}: the licences and notices are all there")
        failed += bool(faults)
    print(f"{len(packages) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
