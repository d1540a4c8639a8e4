"""A wine prefix of a test's or a bench's own: the environment that points
wine at it and keeps wine quiet, the boot that makes it, and the end of its
server; and the words that start wine without address randomisation, for a
caller that was not started so."""

import os
import subprocess

# no_random_addresses.sh says why every start of wine goes through it.
NO_RANDOM_ADDRESSES = [os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                    "no_random_addresses.sh")]
BOOT_SECONDS = 300


class WinePrefix:
    def __init__(self, folder, env, launcher=()):
        """The prefix in folder, made by boot(), for programs started with
        env; launcher holds the words put before every command, to start it
        as another user, say."""
        self.launcher = list(launcher)
        # Without Mono and Gecko, whose installers a fresh prefix would offer.
        self.env = dict(env, WINEPREFIX=folder, WINEDEBUG=env.get("WINEDEBUG", "-all"),
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        # The folders of the build's libraries, which an installed program
        # must not find.
        self.env.pop("WINEPATH", None)

    def command(self, command):
        return self.launcher + list(command)

    def boot(self):
        subprocess.run(self.command(["wineboot", "--init"]), env=self.env, check=True,
                       timeout=BOOT_SECONDS, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)

    def end_server(self):
        """Ends wine's server and what it still runs, and waits until it has
        gone: its helper processes would hold the caller's output open."""
        subprocess.run(self.command(["wineserver", "-k"]), env=self.env, check=False)
        subprocess.run(self.command(["wineserver", "-w"]), env=self.env, check=False, timeout=60)
