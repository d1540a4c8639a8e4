#!/bin/sh
# Firefox as the browser tests start it. Puppeteer talks to Firefox over a
# socket, not over pipes whose end would end it as it ends Chromium: the
# kernel ends it when the test process that started it ends, however that
# ends.
exec setpriv --pdeathsig KILL "${KRELVINA_FIREFOX:-/usr/bin/firefox-esr}" "$@"
