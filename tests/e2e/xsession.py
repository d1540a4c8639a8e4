"""A private X display and real input for driving the game from outside.

Starts Xvfb on a free display, optionally with a window manager, sends real
key presses and clicks with xdotool, reads the screen with ImageMagick's
import and closes windows the way a window manager's close box does.
XConnection speaks the X protocol itself, for what no tool does.

Run as a program, it starts a command on an Xvfb of its own, for the shell
scripts that measure the game on one:

    xsession.py [--display :N] [--screen WIDTHxHEIGHT] -- COMMAND [ARGUMENT...]

The command finds the display in DISPLAY and the server's process id in
KRELVINA_X_SERVER; the server is stopped when the command ends, and the
program ends with the command's status."""

import argparse
import os
import re
import shutil
import socket
import struct
import subprocess
import tempfile
import time

SCREEN_WIDTH = 1600
SCREEN_HEIGHT = 1000


class Picture:
    """An RGB picture read from a PPM image."""

    def __init__(self, data):
        fields = []
        position = 0
        while len(fields) < 4:
            while data[position:position + 1].isspace():
                position += 1
            end = position
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[position:end])
            position = end
        position += 1
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not an 8-bit binary PPM picture")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[position:position + 3 * self.width * self.height]

    def rgb(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.pixels[offset:offset + 3])

    def region(self, left, top, width, height):
        """The bytes of a rectangle, row by row, to compare two pictures."""
        rows = []
        for y in range(top, top + height):
            offset = 3 * (y * self.width + left)
            rows.append(self.pixels[offset:offset + 3 * width])
        return b"".join(rows)


def start_xvfb(arguments, display=None):
    """An Xvfb started with the arguments on the display (":N"), or on one it
    picks itself, and the number of its display once it takes clients."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", *([display] if display else []), "-displayfd", str(write_end), "-nolisten",
         "tcp", *arguments],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as reader:
        number = reader.readline().strip()
    if not number:
        server.wait()
        raise RuntimeError("Xvfb did not start with " + " ".join(arguments))
    return server, int(number)


def stop_xvfb(server):
    server.terminate()
    try:
        server.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


def screen_arguments(width, height, depth=24):
    return ["-screen", "0", f"{width}x{height}x{depth}"]


class XSession:
    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT, window_manager=None):
        self.width, self.height = width, height
        self.server, self.display = start_xvfb(screen_arguments(width, height))
        self.env = dict(os.environ, DISPLAY=f":{self.display}")
        # Where a window's client area was last seen; looked up again when
        # the window appears, since a window manager may move it then.
        self.places = {}
        self.window_manager = None
        self.config_home = None
        if window_manager:
            self._start_window_manager(window_manager)

    def _start_window_manager(self, name):
        # An empty configuration folder of its own, so that the system's
        # default settings apply whatever the user running the tests has.
        self.config_home = tempfile.mkdtemp(prefix="krelvina-wm-")
        self.window_manager = subprocess.Popen(
            [name, "--sm-disable"], env=dict(self.env, XDG_CONFIG_HOME=self.config_home),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while not self._root_windows("_NET_SUPPORTING_WM_CHECK"):
            if self.window_manager.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise RuntimeError(f"the window manager {name} did not start")
            time.sleep(0.1)

    def close(self):
        if self.window_manager:
            self.window_manager.terminate()
            try:
                self.window_manager.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.window_manager.kill()
                self.window_manager.wait()
            shutil.rmtree(self.config_home, ignore_errors=True)
        stop_xvfb(self.server)

    def run(self, *arguments):
        return subprocess.run(arguments, env=self.env, check=True, capture_output=True,
                              text=True).stdout

    def windows(self, pid, title=None):
        """The visible windows of a process, optionally only those whose
        title matches the pattern."""
        found = subprocess.run(
            ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name",
             title or ""], env=self.env, capture_output=True, text=True).stdout
        return [int(line) for line in found.split()]

    def wait_window(self, pid, title, seconds=10.0):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = self.windows(pid, title)
            if found:
                time.sleep(0.3)  # let it paint
                self.places.pop(found[0], None)
                return found[0]
            time.sleep(0.1)
        return None

    def wait_gone(self, window, pid, seconds=10.0):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if window not in self.windows(pid):
                return True
            time.sleep(0.1)
        return False

    def title(self, window):
        return self.run("xdotool", "getwindowname", str(window)).strip()

    def geometry(self, window):
        """Left, top, width and height of the window's client area on the
        screen. (xdotool counts the offset inside a window manager's frame
        twice.)"""
        values = dict(re.findall(r"^\s*([\w -]+):\s+(-?\d+)$",
                                 self.run("xwininfo", "-id", str(window)), re.MULTILINE))
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def frame_extents(self, window):
        """The widths of the window manager's frame around the window: left,
        right, top and bottom; all 0 when nothing frames it."""
        found = re.findall(r"\d+", self.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
                           .partition("=")[2])
        return tuple(int(value) for value in found) if len(found) == 4 else (0, 0, 0, 0)

    def frame(self, window):
        """Left, top, width and height of the window with its frame."""
        left, top, width, height = self.geometry(window)
        frame_left, frame_right, frame_top, frame_bottom = self.frame_extents(window)
        return (left - frame_left, top - frame_top, width + frame_left + frame_right,
                height + frame_top + frame_bottom)

    def _root_windows(self, name):
        """The windows a property of the root window lists."""
        value = self.run("xprop", "-root", name).partition("#")[2]
        return [int(word, 16) for word in re.findall(r"0x[0-9a-f]+", value)]

    def stacking(self):
        """The managed windows from the bottom of the stack to the top, as
        the window manager keeps them."""
        return self._root_windows("_NET_CLIENT_LIST_STACKING")

    def active_window(self):
        """The window the window manager has given the focus, or None."""
        found = self._root_windows("_NET_ACTIVE_WINDOW")
        return found[0] if found and found[0] else None

    def press(self, *names):
        """Real key presses, to whichever window has the focus."""
        self.run("xdotool", "key", "--delay", "60", *names)
        time.sleep(0.15)

    def click_close_button(self, window):
        """A real click on the close button in the frame's title bar. The
        title layout of the window manager's default settings ends with it:
        a square as high as the title bar, less its padding, at the right."""
        left, top, width, height = self.frame(window)
        _, frame_right, frame_top, _ = self.frame_extents(window)
        x = left + width - frame_right - frame_top // 2
        y = top + frame_top // 2
        self.run("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.1)
        self.run("xdotool", "click", "1")
        time.sleep(0.2)

    def has_icon(self, window):
        return "_NET_WM_ICON(CARDINAL) =" in self.run("xprop", "-id", str(window),
                                                       "_NET_WM_ICON")

    def focus(self, window):
        self.run("xdotool", "windowfocus", "--sync", str(window))

    def keys(self, window, *names):
        """Real key presses, sent to the window after giving it the focus."""
        self.focus(window)
        self.run("xdotool", "key", "--delay", "60", *names)
        time.sleep(0.15)

    def click(self, window, x, y):
        """A real click at a point of the window's client area."""
        self.run("xdotool", "mousemove", "--window", str(window), str(x), str(y))
        time.sleep(0.1)
        self.run("xdotool", "click", "1")
        time.sleep(0.2)

    def grab(self, window=None):
        """The screen, or what the screen shows of one window."""
        if window is None:
            crop = []
        else:
            if window not in self.places:
                self.places[window] = self.geometry(window)
            left, top, width, height = self.places[window]
            crop = ["-crop", f"{width}x{height}+{left}+{top}"]
        data = subprocess.run(["import", "-window", "root", *crop, "-depth", "8", "ppm:-"], env=self.env,
                              check=True, capture_output=True).stdout
        return Picture(data)

    def save_screen(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, check=False)

    def close_window(self, window):
        """Asks the window to close, as a window manager's close box does:
        a WM_DELETE_WINDOW message of the WM_PROTOCOLS kind. False when the
        window is gone already."""
        with XConnection(self.display) as connection:
            protocols = connection.intern_atom(b"WM_PROTOCOLS")
            delete = connection.intern_atom(b"WM_DELETE_WINDOW")
            event = struct.pack("<BBHII5I", 33, 32, 0, window, protocols, delete, 0, 0, 0, 0)
            connection.send(struct.pack("<BBHII", 25, 0, 11, window, 0) + event)
            # A round trip makes sure the server has taken the event, or
            # refused it for a window that no longer exists.
            try:
                connection.intern_atom(b"WM_PROTOCOLS")
            except WindowGone:
                return False
            return True


# The X error of a request that names a window that does not exist.
BAD_WINDOW = 3


class WindowGone(RuntimeError):
    pass


class XConnection:
    """A connection of its own to the X server of a display, spoken to in
    the X protocol directly, for what no command-line tool does: the
    handshake done, the root window of the first screen known."""

    def __init__(self, display):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            self.socket.connect(f"/tmp/.X11-unix/X{display}")
            # Little-endian, protocol 11.0, no authorisation.
            self.socket.sendall(struct.pack("<BxHHHH2x", ord("l"), 11, 0, 0, 0))
            head = self.receive(8)
            if head[0] != 1:
                raise RuntimeError("the X server refused the connection")
            setup = self.receive(struct.unpack("<H", head[6:8])[0] * 4)
        except BaseException:
            self.socket.close()
            raise
        vendor_length, = struct.unpack_from("<H", setup, 16)
        formats = setup[21]
        screens = 32 + (vendor_length + 3) // 4 * 4 + 8 * formats
        self.root, = struct.unpack_from("<I", setup, screens)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        self.socket.close()

    def send(self, request):
        self.socket.sendall(request)

    def receive(self, size):
        data = b""
        while len(data) < size:
            chunk = self.socket.recv(size - len(data))
            if not chunk:
                raise RuntimeError("the X server closed the connection")
            data += chunk
        return data

    def reply(self, what):
        """The 32 bytes that start the reply to the last request, events
        skipped; what the request asked for names it in an error."""
        while True:
            reply = self.receive(32)
            if reply[0] == 1:
                return reply
            if reply[0] == 0 and reply[1] == BAD_WINDOW:
                raise WindowGone(f"a window is gone: the X server refused {what}")
            if reply[0] == 0:
                raise RuntimeError(f"the X server refused {what} (error {reply[1]})")

    def intern_atom(self, name):
        padding = (4 - len(name) % 4) % 4
        self.send(struct.pack("<BBHH2x", 16, 0, 2 + (len(name) + padding) // 4, len(name))
                  + name + b"\0" * padding)
        return struct.unpack("<I", self.reply(f"to intern the atom {name.decode()}")[8:12])[0]


def screen_size(text):
    width, _, height = text.partition("x")
    return int(width), int(height)


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--display")
    parser.add_argument("--screen", type=screen_size, default=(SCREEN_WIDTH, SCREEN_HEIGHT))
    parser.add_argument("command", nargs="+")
    arguments = parser.parse_args()
    server, display = start_xvfb(screen_arguments(*arguments.screen), arguments.display)
    try:
        status = subprocess.run(arguments.command, env=dict(
            os.environ, DISPLAY=f":{display}", KRELVINA_X_SERVER=str(server.pid))).returncode
        # A command ended by a signal, as a shell reports it.
        return status if status >= 0 else 128 - status
    finally:
        stop_xvfb(server)


if __name__ == "__main__":
    raise SystemExit(main())
