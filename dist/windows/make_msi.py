#!/usr/bin/env python3
"""Makes the Windows Installer package (MSI) for networks that deploy software
centrally, from an installed tree of the Windows program: every file of the
tree goes into Program Files\\Krelvina for all users of the computer, with a
Start-menu entry and an entry in "Apps and features". Writes the package's
description (.wxs) and builds it with wixl.

Usage: make_msi.py --tree FOLDER --version X.Y.Z --vendor NAME --icon ICO
                   --output MSI

Two runs on the same tree give the same bytes: every identifier is derived
from the version and the files, and the dates are SOURCE_DATE_EPOCH's (the
current time when it is not set)."""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time
import uuid
from xml.sax.saxutils import quoteattr

# The one identity of the game across all its versions: a newer package finds
# the older one installed by it and replaces it. Never change it.
UPGRADE_CODE = "1BC149A5-2D0C-43BB-ADA5-279FEE3A4DD6"
# Every other identifier is a name-based UUID in this namespace.
NAMESPACE = uuid.UUID("90BBC82F-6810-4F85-B7C6-C873967A7853")
PRODUCT = "Krelvina"
PROGRAM = "krelvina.exe"
# Slovak, as the game speaks.
LANGUAGE = 1051


def guid(name):
    return str(uuid.uuid5(NAMESPACE, name)).upper()


def identifier(kind, path):
    """An identifier for a file, folder or component that stays the same from
    build to build and fits the 72 characters MSI allows."""
    return f"{kind}_{hashlib.sha256(path.encode('utf-8')).hexdigest()[:32]}"


def tree_files(tree):
    """The tree's files as relative paths with forward slashes, sorted."""
    files = []
    for folder, folders, names in os.walk(tree):
        folders.sort()
        for name in names:
            files.append(os.path.relpath(os.path.join(folder, name), tree).replace(os.sep, "/"))
    return sorted(files)


def content_digest(tree, files):
    digest = hashlib.sha256()
    for path in files:
        digest.update(path.encode("utf-8") + b"\0")
        with open(os.path.join(tree, path), "rb") as content:
            digest.update(hashlib.sha256(content.read()).digest())
    return digest.hexdigest()


def folder_xml(tree, files, folder, depth, place):
    """The Directory elements below folder ("" for the installation folder)
    with a component for each of its files."""
    indent = "  " * depth
    lines = []
    prefix = folder + "/" if folder else ""
    subfolders = sorted({path[len(prefix):].split("/")[0] for path in files
                         if path.startswith(prefix) and "/" in path[len(prefix):]})
    for path in files:
        if path.startswith(prefix) and "/" not in path[len(prefix):]:
            lines += [
                f'{indent}<Component Id="{identifier("c", path)}" Guid="{guid("component " + path)}"'
                f' Win64="yes">',
                f'{indent}  <File Id="{identifier("f", path)}" Name={quoteattr(path[len(prefix):])}'
                f' Source={quoteattr(os.path.relpath(os.path.join(tree, path), place))}'
                f' KeyPath="yes"/>',
                f"{indent}</Component>"]
    for name in subfolders:
        path = prefix + name
        lines.append(f'{indent}<Directory Id="{identifier("d", path)}" Name={quoteattr(name)}>')
        lines += folder_xml(tree, files, path, depth + 1, place)
        lines.append(f"{indent}</Directory>")
    return lines


def wxs(tree, files, version, vendor, icon, place):
    product_code = guid(f"product {version}")
    components = [identifier("c", path) for path in files]
    refs = "\n".join(f'      <ComponentRef Id="{component}"/>' for component in components)
    return f"""<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="{product_code}" Name="{PRODUCT}" Language="{LANGUAGE}" Version="{version}"
           Manufacturer={quoteattr(vendor)} UpgradeCode="{UPGRADE_CODE}">
    <Package Description="{PRODUCT} {version}" Manufacturer={quoteattr(vendor)}
             InstallerVersion="500" Compressed="yes" InstallScope="perMachine"
             Languages="{LANGUAGE}"/>
    <Media Id="1" Cabinet="krelvina.cab" EmbedCab="yes"/>
    <!-- A newer version replaces an older one whole; an older one does not
         go over a newer one. wixl writes no code page into the package, so
         the message keeps to ASCII, which every code page shows alike. -->
    <MajorUpgrade DowngradeErrorMessage="Novsia verzia hry {PRODUCT} je uz nainstalovana."/>
    <Icon Id="krelvina.ico" SourceFile={quoteattr(os.path.relpath(icon, place))}/>
    <Property Id="ARPPRODUCTICON" Value="krelvina.ico"/>
    <Property Id="ARPNOMODIFY" Value="1"/>
    <Property Id="ARPNOREPAIR" Value="1"/>

    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFiles64Folder">
        <Directory Id="INSTALLDIR" Name="{PRODUCT}">
{chr(10).join(folder_xml(tree, files, "", 5, place))}
        </Directory>
      </Directory>
      <Directory Id="ProgramMenuFolder">
        <!-- The shortcut starts the game in the player's documents, a folder
             without the game's files: the game then keeps its saved game in
             the player's own folder and never writes into Program Files. -->
        <Component Id="StartMenuEntry" Guid="{guid("component start menu entry")}" Win64="yes">
          <Shortcut Id="StartMenuShortcut" Name="{PRODUCT}" Target="[INSTALLDIR]{PROGRAM}"
                    WorkingDirectory="PersonalFolder" Icon="krelvina.ico"/>
          <RegistryValue Root="HKLM" Key="Software\\{PRODUCT}" Name="StartMenuEntry" Type="integer"
                         Value="1" KeyPath="yes"/>
        </Component>
      </Directory>
      <Directory Id="PersonalFolder"/>
    </Directory>

    <Feature Id="Game" Title="{PRODUCT}" Level="1">
{refs}
      <ComponentRef Id="StartMenuEntry"/>
    </Feature>
  </Product>
</Wix>
"""


def build(source, output, version, vendor, package_code, epoch):
    """Runs wixl on the description. wixl stamps the package with the clock
    and a random package code: it runs on a clock stopped at
    SOURCE_DATE_EPOCH, in UTC, and msibuild then writes the derived code."""
    stopped = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(epoch))
    environment = dict(os.environ, TZ="UTC")
    # faketime's plain date would let the clock run on from it; -f stops it.
    clock = ["faketime", "-f", stopped]
    # wixl finds the files by paths relative to the folder it runs in.
    subprocess.run([*clock, "wixl", "--arch", "x64", "--output", output, source],
                   env=environment, cwd=os.path.dirname(source), check=True)
    subprocess.run([*clock, "msibuild", output, "-s", f"{PRODUCT} {version}", vendor,
                    f"x64;{LANGUAGE}", "{" + package_code + "}"], env=environment, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tree", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--vendor", required=True)
    parser.add_argument("--icon", required=True)
    parser.add_argument("--output", required=True)
    arguments = parser.parse_args()
    tree = os.path.abspath(arguments.tree)
    files = tree_files(tree)
    if PROGRAM not in files:
        print(f"{tree} holds no {PROGRAM}", file=sys.stderr)
        return 1
    output = os.path.abspath(arguments.output)
    os.makedirs(os.path.dirname(output), exist_ok=True)
    # A package's code names its exact content.
    package_code = guid(f"package {arguments.version} {content_digest(tree, files)}")
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", time.time()))
    with tempfile.TemporaryDirectory(prefix="krelvina-msi-") as work:
        # The cabinet keeps each file's time: a copy of the tree whose files
        # all bear the same one.
        staged = os.path.join(work, "tree")
        for path in files:
            os.makedirs(os.path.dirname(os.path.join(staged, path)), exist_ok=True)
            shutil.copyfile(os.path.join(tree, path), os.path.join(staged, path))
            os.utime(os.path.join(staged, path), (epoch, epoch))
        source = os.path.join(work, "krelvina.wxs")
        with open(source, "w", encoding="utf-8") as description:
            description.write(wxs(staged, files, arguments.version, arguments.vendor,
                                  os.path.abspath(arguments.icon), work))
        build(source, output, arguments.version, arguments.vendor, package_code, epoch)
    return 0


if __name__ == "__main__":
    sys.exit(main())
