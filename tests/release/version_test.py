#!/usr/bin/env python3
"""The version is written once, in CMakeLists.txt's project(... VERSION ...).
Every other place that states it must agree: the Debian changelog's newest
entry, the metainfo's newest release, the manual page's title line, the
Windows manifest and resource script as CMake configures them, and, when
given, the built Windows program, setup program and MSI.

Usage: version_test.py SOURCE_DIR [--program EXE] [--setup EXE] [--msi MSI]
Prints one line for each place and ends with 1 when any of them differs."""

import argparse
import os
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def project_version(source):
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as cmake:
        found = re.search(r"^project\(\s*\S+[^)]*?\bVERSION\s+(\d+\.\d+\.\d+)\b", cmake.read(),
                          re.MULTILINE)
    if not found:
        raise SystemExit("CMakeLists.txt has no project(... VERSION x.y.z)")
    return found.group(1)


def configured(path, version):
    """A CMake template's text as configure_file(@ONLY) makes it."""
    major, minor, patch = version.split(".")
    values = {"PROJECT_VERSION": version, "PROJECT_VERSION_MAJOR": major,
              "PROJECT_VERSION_MINOR": minor, "PROJECT_VERSION_PATCH": patch}
    with open(path, encoding="utf-8") as template:
        return re.sub(r"@(\w+)@", lambda name: values.get(name.group(1), name.group(0)),
                      template.read())


def changelog_version(path):
    """The upstream part of the newest entry's version: no epoch, no Debian
    revision."""
    with open(path, encoding="utf-8") as changelog:
        found = re.match(r"\S+ \(([^)]+)\)", changelog.readline())
    if not found:
        return None
    return re.sub(r"-[^-]*$", "", found.group(1).split(":")[-1])


def metainfo_version(path):
    releases = ElementTree.parse(path).getroot().findall("./releases/release")
    # The newest release comes first.
    return releases[0].get("version") if releases else None


def manual_page_version(path):
    """The version in the manual page's title line: .TH NAME SECTION DATE "Krelvina X.Y.Z"."""
    with open(path, encoding="utf-8") as page:
        found = re.search(r'^\.TH\s+\S+\s+\S+\s+"[^"]*"\s+"\S+\s+(\d+\.\d+\.\d+)"', page.read(),
                          re.MULTILINE)
    return found.group(1) if found else None


def manifest_version(text):
    identity = ElementTree.fromstring(text.encode("utf-8")).find(
        "{urn:schemas-microsoft-com:asm.v1}assemblyIdentity")
    return identity.get("version") if identity is not None else None


def resource_script_versions(text):
    """Every version the resource script states, numeric and as text."""
    versions = [numbers.replace(",", ".") for numbers in
                re.findall(r"^(?:FILEVERSION|PRODUCTVERSION)\s+([\d,]+)", text, re.MULTILINE)]
    versions += re.findall(r'VALUE "(?:FileVersion|ProductVersion)", "([^"]*)"', text)
    return versions


def executable_versions(path):
    """A Windows program's version resource (its numeric file and product
    versions and its "ProductVersion" string) and its manifest's version."""
    with open(path, "rb") as program:
        data = program.read()
    versions = []
    fixed = data.find(struct.pack("<I", 0xFEEF04BD))
    if fixed >= 0:
        file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", data, fixed + 8)
        for high, low in ((file_ms, file_ls), (product_ms, product_ls)):
            versions.append(f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}")
    key = "ProductVersion\0".encode("utf-16-le")
    at = data.find(key)
    if at >= 0:
        at += len(key)
        at += (4 - at % 4) % 4
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        versions.append(data[at:end].decode("utf-16-le"))
    # The manifest that the program carries as a resource.
    versions += [found.decode() for found in
                 re.findall(rb'<assemblyIdentity[^>]*name="Krelvina"[^>]*version="([^"]*)"', data)]
    return versions


def msi_version(path):
    table = subprocess.run(["msiinfo", "export", path, "Property"], capture_output=True,
                           text=True, check=True).stdout
    for line in table.splitlines():
        name, _, value = line.partition("\t")
        if name == "ProductVersion":
            return value
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source")
    parser.add_argument("--program")
    parser.add_argument("--setup")
    parser.add_argument("--msi")
    arguments = parser.parse_args()
    source = arguments.source
    version = project_version(source)
    # Windows writes four numbers where CMake writes three.
    windows_version = version + ".0"
    print(f"project(): {version}")

    # Each place: what it states (one or more versions) and what it should.
    places = []
    changelog = "debian/changelog"
    places.append((changelog, [changelog_version(os.path.join(source, changelog))], version))
    metainfo = "dist/org.krelvina.Krelvina.metainfo.xml"
    places.append((metainfo, [metainfo_version(os.path.join(source, metainfo))], version))
    manual_page = "dist/krelvina.6"
    places.append((manual_page, [manual_page_version(os.path.join(source, manual_page))], version))
    manifest = "dist/krelvina.manifest.in"
    places.append((manifest + ", configured",
                   [manifest_version(configured(os.path.join(source, manifest), version))],
                   windows_version))
    script = "dist/krelvina.rc.in"
    stated = resource_script_versions(configured(os.path.join(source, script), version))
    places.append((script + ", configured",
                   [v if v.count(".") == 3 else v + ".0" for v in stated] or [None],
                   windows_version))
    for name, path in (("the program", arguments.program), ("the setup program", arguments.setup)):
        if path:
            stated = executable_versions(path)
            places.append((f"{name} {os.path.basename(path)}",
                           [v if v.count(".") == 3 else v + ".0" for v in stated] or [None],
                           windows_version))
    if arguments.msi:
        places.append((f"the MSI {os.path.basename(arguments.msi)}",
                       [msi_version(arguments.msi)], version))

    wrong = 0
    for place, stated, expected in places:
        agrees = all(v == expected for v in stated)
        wrong += not agrees
        print(f"{'ok   ' if agrees else 'WRONG'} {place}: {', '.join(map(str, stated))}"
              f"{'' if agrees else f' (should be {expected})'}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
