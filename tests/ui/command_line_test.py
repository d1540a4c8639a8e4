#!/usr/bin/env python3
"""The built program's command line, run as a child process with no display:
its help and version, a refused option, Qt's own options handed to Qt, and
the help said in the manual page's words.

Usage: command_line_test.py PROGRAM MANUAL_PAGE DATA_FOLDER
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM, MANUAL, DATA = (os.path.abspath(path) for path in sys.argv[1:4])


def environment():
    """The tests' environment without any display, so that only an answer
    given before Qt starts can succeed."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    return env


def run(*arguments, cwd=None):
    return subprocess.run([PROGRAM, *arguments], env=environment(), cwd=cwd,
                          capture_output=True, text=True, timeout=30)


# Macros that set their arguments in fonts: joined with spaces, or, for the
# alternating ones, without.
JOINED = {".B", ".I", ".SM", ".SB"}
ALTERNATING = {".BR", ".RB", ".BI", ".IB", ".IR", ".RI"}


def plain(text):
    """Roff escapes in a line of the manual page, as the reader sees them."""
    text = re.sub(r"\\f(\[[^]]*\]|\(..|.)", "", text)
    text = text.replace(r"\-", "-").replace(r"\%", "").replace(r"\&", "")
    return text.replace(r"\e", "\\")


def arguments(text):
    """A macro's arguments: split at spaces, and quotes hold spaces."""
    lexer = shlex.shlex(text, posix=True)
    lexer.whitespace_split, lexer.escape = True, ""
    return list(lexer)


def manual_sections():
    """The manual page's sections: title -> list of (macro, text) lines, the
    text without roff."""
    sections, current = {}, None
    with open(MANUAL, encoding="utf-8") as page:
        for line in page:
            line = line.rstrip("\n")
            if line.startswith(("'\\\"", '.\\"')):
                continue
            macro, _, rest = line.partition(" ") if line.startswith(".") else ("", "", line)
            if macro == ".SH":
                current = sections.setdefault(plain(rest.strip('"')), [])
                continue
            rest = plain(rest)
            if macro in JOINED:
                rest = " ".join(arguments(rest))
            elif macro in ALTERNATING:
                rest = "".join(arguments(rest))
            if current is not None:
                current.append((macro, rest))
    return sections


def words(text):
    return " ".join(text.split())


def manual_text():
    return words(" ".join(text for lines in manual_sections().values() for _, text in lines))


def manual_options():
    """The options listed under VOĽBY: (tag, description) for each .TP."""
    options, lines = [], manual_sections()["VOĽBY"]
    for i, (macro, _) in enumerate(lines):
        if macro == ".TP":
            tag = lines[i + 1][1]
            body = []
            for macro_after, text in lines[i + 2:]:
                if macro_after in (".TP", ".PP", ".SH"):
                    break
                body.append(text)
            options.append((words(tag), words(" ".join(body))))
    return options


OPTION_LINE = re.compile(r"^ +(-\S.*?) {2,}(\S.*)$")


def help_parts(help_text):
    """The help's first line, its option lines as (option, description), and
    the rest of it in paragraphs."""
    usage, _, help_text = help_text.partition("\n")
    options, paragraphs = [], []
    for paragraph in help_text.strip("\n").split("\n\n"):
        prose = []
        for line in paragraph.split("\n"):
            match = OPTION_LINE.match(line)
            if match:
                options.append((words(match[1]), words(match[2])))
            else:
                prose.append(line)
        if prose:
            paragraphs.append(words(" ".join(prose)))
    return words(usage), options, paragraphs


class Answers(unittest.TestCase):
    def test_without_a_display_the_program_cannot_play(self):
        # What makes the answers below worth something: here Qt cannot start.
        with tempfile.TemporaryDirectory() as folder:
            result = run(cwd=folder)
        self.assertNotEqual(result.returncode, 0)

    def test_help(self):
        for option in ("--help", "-h"):
            with self.subTest(option=option):
                result = run(option)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertTrue(result.stdout.startswith("Použitie: krelvina"), result.stdout)

    def test_version_is_the_manual_pages(self):
        result = run("--version")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        title = next(text for macro, text in manual_sections()["MENO"] if macro == "")
        self.assertTrue(title.startswith("krelvina"))
        with open(MANUAL, encoding="utf-8") as page:
            heading = next(line for line in page if line.startswith(".TH "))
        version = re.search(r'"Krelvina ([0-9.]+)"', heading)[1]
        self.assertEqual(result.stdout, f"krelvina {version}\n")

    def test_refusals(self):
        cases = [(["--bogus"], "„--bogus“"),
                 (["-platform", "offscreen", "--fast"], "„--fast“"),
                 (["ulozenahra.dat"], "„ulozenahra.dat“"),
                 (["-style"], "„-style“")]
        for arguments, quoted in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual((result.returncode, result.stdout), (2, ""))
                self.assertIn(quoted, result.stderr)
                self.assertIn("krelvina --help", result.stderr)

    def test_qt_options_reach_qt(self):
        for option in ("-platform", "--platform"):
            with self.subTest(option=option):
                # --version answers before Qt starts ...
                result = run(option, "krelvina-nijaka", "--version")
                self.assertEqual(result.returncode, 0)
                self.assertTrue(result.stdout.startswith("krelvina "), result.stdout)
                # ... and without it Qt reads the platform's name.
                result = run(option, "krelvina-nijaka")
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("krelvina-nijaka", result.stderr)

    def test_plays_on_the_platform_it_is_given(self):
        # With no display the game runs only if Qt took -platform offscreen.
        with tempfile.TemporaryDirectory() as folder:
            for name in ("draha.bmp", "semafor.bmp", "pravidla.txt"):
                shutil.copy(os.path.join(DATA, name), folder)
            env = dict(environment(), XDG_DATA_HOME=os.path.join(folder, "data"))
            game = subprocess.Popen([PROGRAM, "--platform", "offscreen", "-style", "fusion",
                                     "-geometry", "500x600+0+0"], env=env, cwd=folder,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            try:
                time.sleep(2)
                if game.poll() is not None:
                    self.fail(f"the game ended with {game.returncode}: {game.communicate()[1]}")
            finally:
                game.terminate()
                game.communicate(timeout=30)


class HelpIsTheManualPage(unittest.TestCase):
    def setUp(self):
        result = run("--help")
        self.assertEqual(result.returncode, 0)
        self.usage, self.options, self.paragraphs = help_parts(result.stdout)

    def test_the_same_options_with_the_same_words(self):
        self.assertTrue(self.options)
        self.assertEqual(sorted(self.options), sorted(manual_options()))

    def test_every_other_line_of_the_help_is_in_the_manual_page(self):
        text, sections = manual_text(), manual_sections()
        synopsis = words(" ".join(text for _, text in sections["POUŽITIE"]))
        self.assertEqual(self.usage, "Použitie: " + synopsis)
        self.assertTrue(self.paragraphs)
        for paragraph in self.paragraphs:
            if paragraph.endswith(":"):
                # A heading: one of the manual page's sections.
                self.assertIn(paragraph[:-1].upper(), sections)
            else:
                self.assertIn(paragraph, text)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
