#!/usr/bin/python3
"""Asks a real fcitx5 which candidates its Wubi table (wbx) gives for codes.

Usage: fcitx5_probe.py < CODES > RESULTS

Starts, in a fresh temporary folder, a private D-Bus session bus and fcitx5
with its table engine only, no display, and a new user: no typing history,
learning off so that nothing typed here moves a later candidate.  Then for
each code read from stdin (one a line, lower case) it types the code's
letters into an input context over fcitx5's D-Bus frontend and writes one
line: the code, a tab, the candidates shown (blank-separated, each without
the code hint fcitx5 appends to longer codes' candidates), a tab, and what
fcitx5 committed on its own (a code with a single candidate commits at its
fourth letter).  Output is flushed line by line, so a caller can ask one code
at a time.  Everything it starts stops with it.  Needs /usr/bin/python3 with
PyGObject (python3-gi), dbus-daemon, fcitx5 and fcitx5-chinese-addons, and
the end-to-end tests' session script, tests/e2e/ime_session.py.
"""
import os
import re
import signal
import sys
import time

from gi.repository import Gio, GLib

# The private session that the end-to-end tests run in: its folders, its bus,
# the fcitx5 profile with wbx, and every process stopped by its group.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tests", "e2e"))
import ime_session  # noqa: E402

IM = ime_session.FCITX5_IM
ADDONS = "dbus,dbusfrontend,table,keyboard,punctuation,pinyinhelper,quickphrase,spell,unicode"
INPUT_CONTEXT = "org.fcitx.Fcitx.InputContext1"
CONTROLLER = "org.fcitx.Fcitx.Controller1"
# ClientSideInputPanel (and the older ClientSideUI), Preedit, FormattedPreedit:
# the candidates come to us as UpdateClientSideUI signals.
CAPABILITIES = (1 << 0) | (1 << 1) | (1 << 4) | (1 << 39)
TIMEOUT = 20.0
HINT = re.compile("[a-z]+$")


class Session:
    def __init__(self):
        # No display: only the bus, fcitx5 and its table.
        self.session = ime_session.Session()
        self.session.start_bus()
        self.session.write_fcitx5_settings()
        with open(ime_session.FCITX5_TABLE, encoding="utf-8") as f:
            conf = f.read()
        assert "[Table]\n" in conf, ime_session.FCITX5_TABLE
        folder = os.path.join(self.session.env["XDG_DATA_HOME"], "fcitx5", "inputmethod")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, IM + ".conf"), "w", encoding="utf-8") as f:
            f.write(conf.replace("[Table]\n", "[Table]\nLearning=False\n", 1))
        self.session.start("fcitx5", ["fcitx5", "--disable=all", "--enable=" + ADDONS])
        self.bus = Gio.DBusConnection.new_for_address_sync(
            self.session.env["DBUS_SESSION_BUS_ADDRESS"], Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.ic = self.wait(lambda: self.call(
            "/org/freedesktop/portal/inputmethod", "org.fcitx.Fcitx.InputMethod1",
            "CreateInputContext", ([("program", "qhjx-probe")],), "(a(ss))").unpack()[0])
        self.candidates, self.committed = None, []
        self.bus.signal_subscribe(None, INPUT_CONTEXT, None, self.ic, None,
                                  Gio.DBusSignalFlags.NONE, self.on_signal)
        self.call(self.ic, INPUT_CONTEXT, "SetCapability", (CAPABILITIES,), "(t)")
        self.call(self.ic, INPUT_CONTEXT, "FocusIn")
        self.call("/controller", CONTROLLER, "SetCurrentIM", (IM,), "(s)")
        # The table loads in the background at its first use; keys typed
        # before that pass through untouched.
        self.wait(lambda: self.probe("a")[0] or None, pause=0.05)

    def call(self, path, iface, method, args=None, sig=None, reply=None):
        return self.bus.call_sync("org.fcitx.Fcitx5", path, iface, method,
                                  GLib.Variant(sig, args) if sig else None,
                                  GLib.VariantType(reply) if reply else None,
                                  Gio.DBusCallFlags.NO_AUTO_START, 5000, None)

    def wait(self, fn, pause=0.02):
        end = time.monotonic() + TIMEOUT
        while True:
            try:
                result = fn()
                if result:
                    return result
            except GLib.Error:
                pass
            if time.monotonic() > end:
                raise SystemExit("fcitx5_probe: fcitx5 did not come up with %s" % IM)
            time.sleep(pause)

    def on_signal(self, conn, sender, path, iface, name, params):
        if name == "UpdateClientSideUI":
            self.candidates = [HINT.sub("", text) for _, text in params.unpack()[4]]
        elif name == "CommitString":
            self.committed.append(params.unpack()[0])

    def settle(self):
        # fcitx5 sends its interface updates before it answers the next call.
        self.call("/controller", CONTROLLER, "CurrentInputMethod", reply="(s)")
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def probe(self, code):
        self.candidates, self.committed = None, []
        for ch in code:
            self.call(self.ic, INPUT_CONTEXT, "ProcessKeyEvent", (ord(ch), 0, 0, False, 0),
                      "(uuubu)")
        self.settle()
        result = (self.candidates or [], list(self.committed))
        self.call(self.ic, INPUT_CONTEXT, "Reset")
        self.settle()
        return result

    def close(self):
        self.session.stop()
        self.session.remove()


def main():
    session = Session()
    try:
        print("ready", flush=True)
        for line in sys.stdin:
            code = line.strip()
            if not code.isalpha():
                continue
            candidates, committed = session.probe(code)
            print("%s\t%s\t%s" % (code, " ".join(candidates), " ".join(committed)), flush=True)
    finally:
        session.close()
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
