#!/usr/bin/python3
"""Runs one program inside a private desktop session with a real Wubi 86
input method, then stops everything it started.

    ime_session.py [--ime SETTING] [--wm openbox] [--keep] [--verbose] -- PROGRAM [ARGS...]

SETTING is the input method and the way a learner may have set it up:
  ibus               ibus-table's wubi-jidian86 with auto-commit on (the
                     default): a code with one candidate commits at its 4th key
  ibus-noautocommit  the same table with auto-commit off, as it ships
  fcitx5             fcitx5's Wubi table (wbx) as it ships
  none               no input method, for the window tests

--wm openbox runs openbox on the display, as a learner's desktop runs a
window manager: it frames, maximises and focuses the windows.

Per run, in a fresh temporary directory:
  1. a private HOME and XDG_* folders, so that nothing learnt or cached
     carries over from one run to the next;
  2. Xvfb on a display that the server picks free itself (-displayfd);
  3. with --wm, the window manager, until it has taken the screen;
     then a private D-Bus session bus (dbus-daemon --nofork, its PID kept);
  4. the input method's settings, written before it starts and read back:
     for ibus the wubi-jidian86 keys through dconf, for fcitx5 a profile
     whose default input method is wbx;
  5. the input method, kept as a child (not daemonised: it exits with us):
     ibus-daemon with table:wubi-jidian86 made the global engine, or
     fcitx5 --replace, asked over the bus which group and methods it loaded;
  6. PROGRAM, with the environment that points Qt at that input method and
     QHJX_E2E_IME=SETTING.

PROGRAM's exit status is ours. Every process we start gets its own process
group, and is stopped by that group's id (its PID) at the end, on SIGINT,
SIGTERM and SIGHUP, and by the kernel should this script itself be killed.
Standard library only.
"""

import ctypes
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ENGINE = "table:wubi-jidian86"
DCONF_DIR = "/org/freedesktop/ibus/engine/table/wubi-jidian86/"
# Predictable behaviour of the table: simplified characters only, no
# reordering by use, no sound; "autocommit" is the setting under test (the
# table itself ships auto_commit false).
DCONF_KEYS = {
    "chinesemode": "0",
    "dynamicadjust": "false",
    "errorsound": "false",
}
IBUS_AUTOCOMMIT = {"ibus": "true", "ibus-noautocommit": "false"}
ENGINE_TABLE = "/usr/share/ibus-table/tables/wubi-jidian86.db"

# fcitx5 with the profile it saves once the learner has added Wubi ("wbx")
# after the keyboard layout in fcitx5-configtool, and its global option
# "Active By Default" on, so that a new window types Chinese without a
# Ctrl+Space first. Everything else, the table's own settings included,
# stays as shipped.
FCITX5_IM = "wbx"
FCITX5_PROFILE = """\
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=wbx

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=wbx
Layout=

[GroupOrder]
0=Default
"""
FCITX5_CONFIG = """\
[Behavior]
ActiveByDefault=True
"""
FCITX5_TABLE = "/usr/share/fcitx5/inputmethod/wbx.conf"
FCITX5_QT_PLUGIN = "qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so"

COMMON_TOOLS = ("Xvfb", "dbus-daemon", "xdotool")
SETTINGS = {
    "ibus": (("dconf", "ibus-daemon", "ibus"), (ENGINE_TABLE,)),
    "ibus-noautocommit": (("dconf", "ibus-daemon", "ibus"), (ENGINE_TABLE,)),
    "fcitx5": (("fcitx5", "dbus-send"), (FCITX5_TABLE, "/usr/lib/*/" + FCITX5_QT_PLUGIN)),
    "none": ((), ()),
}
WINDOW_MANAGERS = {"openbox": ("openbox", "xprop", "wmctrl")}
SKIPPED = 77                # CTest's skip status
STARTUP_TIMEOUT = 20.0      # seconds for each service to come up
STOP_GRACE = 3.0            # seconds between SIGTERM and SIGKILL

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _child_setup():
    # Dies with us even if we are killed with SIGKILL.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


class SessionError(Exception):
    pass


class Session:
    def __init__(self, keep=False, verbose=False):
        self.keep = keep
        self.verbose = verbose
        self.tmp = tempfile.mkdtemp(prefix="qhjx-ime-")
        self.procs = []         # (name, Popen), in start order
        self.env = self._private_env()

    # -- helpers ---------------------------------------------------------

    def log(self, message):
        if self.verbose:
            print(f"ime_session: {message}", file=sys.stderr, flush=True)

    def _private_env(self):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        for var, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "home/.config"),
                         ("XDG_CACHE_HOME", "home/.cache"), ("XDG_DATA_HOME", "home/.local/share"),
                         ("XDG_STATE_HOME", "home/.local/state"), ("XDG_RUNTIME_DIR", "runtime")):
            path = os.path.join(self.tmp, sub)
            os.makedirs(path, mode=0o700, exist_ok=True)
            env[var] = path
        return env

    def _logfile(self, name):
        return open(os.path.join(self.tmp, name + ".log"), "wb")

    def start(self, name, argv, pass_fds=(), stdout=None, stderr=None):
        proc = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL,
                                stdout=stdout if stdout is not None else self._logfile(name),
                                stderr=stderr if stderr is not None else subprocess.STDOUT,
                                pass_fds=pass_fds, start_new_session=True,
                                preexec_fn=_child_setup)
        self.procs.append((name, proc))
        self.log(f"started {name} (pid {proc.pid}): {' '.join(argv)}")
        return proc

    def run(self, argv, timeout=10.0):
        return subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=timeout)

    def _read_line(self, fd, proc, name):
        """The first line written to fd, waiting for it while proc lives."""
        data = b""
        deadline = time.monotonic() + STARTUP_TIMEOUT
        os.set_blocking(fd, False)
        while not data.endswith(b"\n"):
            if proc.poll() is not None:
                raise SessionError(f"{name} exited with status {proc.returncode} before it was ready")
            if time.monotonic() > deadline:
                raise SessionError(f"{name} was not ready within {STARTUP_TIMEOUT:.0f} s")
            try:
                chunk = os.read(fd, 256)
            except BlockingIOError:
                time.sleep(0.01)
                continue
            if not chunk:
                time.sleep(0.01)
                continue
            data += chunk
        os.close(fd)
        return data.decode().strip()

    def _until(self, what, probe, proc=None, name=None):
        """Calls probe() until it gives something true, and gives that."""
        deadline = time.monotonic() + STARTUP_TIMEOUT
        while True:
            result = probe()
            if result:
                return result
            if proc is not None and proc.poll() is not None:
                raise SessionError(f"{name} exited with status {proc.returncode}; see {name}.log")
            if time.monotonic() > deadline:
                raise SessionError(f"timed out waiting for {what}")
            time.sleep(0.05)

    # -- the session -----------------------------------------------------

    def start_display(self):
        r, w = os.pipe()
        xvfb = self.start("Xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24",
                                   "-nolisten", "tcp", "-noreset"], pass_fds=(w,))
        os.close(w)
        number = self._read_line(r, xvfb, "Xvfb")
        self.env["DISPLAY"] = ":" + number
        self.log(f"display {self.env['DISPLAY']}")

    def start_window_manager(self, name):
        wm = self.start(name, [name])

        # A window manager that has taken the screen names itself on the
        # root window (_NET_SUPPORTING_WM_CHECK); windows mapped before then
        # would go unmanaged.
        def managing():
            done = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])
            return done.returncode == 0 and "window id #" in done.stdout

        self._until(f"{name} to manage the screen", managing, wm, name)
        self.log(f"{name} manages {self.env['DISPLAY']}")

    def start_bus(self):
        r, w = os.pipe()
        bus = self.start("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                         f"--address=unix:dir={self.tmp}",
                                         f"--print-address={w}"], pass_fds=(w,))
        os.close(w)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(r, bus, "dbus-daemon")
        self.log(f"session bus {self.env['DBUS_SESSION_BUS_ADDRESS']}")

    def write_ibus_settings(self, setting):
        keys = dict(DCONF_KEYS, autocommit=IBUS_AUTOCOMMIT[setting])
        for key, value in keys.items():
            done = self.run(["dconf", "write", DCONF_DIR + key, value])
            if done.returncode != 0:
                raise SessionError(f"dconf write {key}: {done.stderr.strip()}")
        for key, value in keys.items():
            read = self.run(["dconf", "read", DCONF_DIR + key]).stdout.strip()
            if read != value:
                raise SessionError(f"dconf read {key} gave {read!r}, not {value}")

    def start_ibus(self):
        daemon = self.start("ibus-daemon", ["ibus-daemon", "--panel=disable",
                                            "--emoji-extension=disable", "--verbose"])

        def address():
            done = self.run(["ibus", "address"])
            text = done.stdout.strip()
            return text if done.returncode == 0 and text.startswith("unix:") else None

        self.env["IBUS_ADDRESS"] = self._until("ibus address", address, daemon, "ibus-daemon")

        def engine_set():
            return self.run(["ibus", "engine", ENGINE]).returncode == 0

        self._until(f"ibus engine {ENGINE}", engine_set, daemon, "ibus-daemon")
        current = self.run(["ibus", "engine"]).stdout.strip()
        if current != ENGINE:
            raise SessionError(f"ibus engine is {current!r}, not {ENGINE}")
        self.log(f"ibus at {self.env['IBUS_ADDRESS']}, engine {current}")
        self.env.update({"QT_IM_MODULE": "ibus", "XMODIFIERS": "@im=ibus"})

    def write_fcitx5_settings(self):
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "fcitx5")
        os.makedirs(folder, exist_ok=True)
        for name, text in (("profile", FCITX5_PROFILE), ("config", FCITX5_CONFIG)):
            path = os.path.join(folder, name)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    raise SessionError(f"{path} does not read back as written")

    def _dbus_call(self, dest, path, method, *args):
        done = self.run(["dbus-send", "--session", "--print-reply", f"--dest={dest}", path, method, *args])
        return done.stdout if done.returncode == 0 else None

    def _fcitx5_call(self, method, *args):
        return self._dbus_call("org.fcitx.Fcitx5", "/controller",
                               f"org.fcitx.Fcitx.Controller1.{method}", *args)

    def start_fcitx5(self):
        daemon = self.start("fcitx5", ["fcitx5", "--replace"])
        # Asked before fcitx5 owns its name, the bus would start a second
        # fcitx5 itself (D-Bus activation): wait for the name first. Its
        # controller then reports the profile as fcitx5 read it: the keyboard
        # first (the state of an inactive window), wbx the default.
        def named():
            reply = self._dbus_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus.NameHasOwner", "string:org.fcitx.Fcitx5")
            return reply is not None and "boolean true" in reply

        self._until("fcitx5 on the bus", named, daemon, "fcitx5")
        # The reply: the group's layout, then each input method and its layout.
        group = self._fcitx5_call("InputMethodGroupInfo", "string:Default") or ""
        methods = re.findall(r'string "([^"]*)"', group)[1::2]
        if methods != ["keyboard-us", FCITX5_IM]:
            raise SessionError(f"fcitx5 loaded the input methods {methods}, not keyboard-us and {FCITX5_IM}")
        available = self._fcitx5_call("AvailableInputMethods") or ""
        if f'string "{FCITX5_IM}"' not in available:
            raise SessionError(f"fcitx5 has no input method {FCITX5_IM}; see fcitx5.log")
        self.log(f"fcitx5 running, group Default: {', '.join(methods)}")
        self.env.update({"QT_IM_MODULE": "fcitx", "XMODIFIERS": "@im=fcitx"})

    def start_input_method(self, setting):
        if setting == "fcitx5":
            self.write_fcitx5_settings()
            self.start_fcitx5()
        elif setting != "none":
            self.write_ibus_settings(setting)
            self.start_ibus()
        self.env["QHJX_E2E_IME"] = setting

    def run_program(self, argv):
        self.env["QT_QPA_PLATFORM"] = "xcb"
        proc = self.start("program", argv, stdout=sys.stdout, stderr=sys.stderr)
        return proc.wait()

    def stop(self):
        """Stops every process group we started, the last started first."""
        for name, proc in reversed(self.procs):
            try:
                os.killpg(proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                continue
            deadline = time.monotonic() + STOP_GRACE
            while time.monotonic() < deadline and _group_alive(proc.pid):
                proc.poll()
                time.sleep(0.02)
            if _group_alive(proc.pid):
                self.log(f"{name} (group {proc.pid}) ignored SIGTERM; killing it")
                try:
                    os.killpg(proc.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            proc.wait()
        self.procs.clear()

    def dump_logs(self):
        for name in ("Xvfb", "openbox", "dbus-daemon", "ibus-daemon", "fcitx5"):
            path = os.path.join(self.tmp, name + ".log")
            if os.path.exists(path):
                with open(path, "rb") as f:
                    tail = f.read()[-3000:].decode(errors="replace")
                if tail.strip():
                    print(f"--- {name}.log (last lines) ---\n{tail}", file=sys.stderr)

    def remove(self):
        if self.keep:
            print(f"ime_session: kept {self.tmp}", file=sys.stderr)
        else:
            shutil.rmtree(self.tmp, ignore_errors=True)


def _group_alive(pgid):
    """Whether a process of the group still runs. Zombies do not count: in a
    container whose init reaps nothing, an orphan's zombie stays for good."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # pid (comm) state ppid pgrp ...; comm may hold blanks and parentheses.
        fields = stat[stat.rindex(")") + 2:].split()
        if int(fields[2]) == pgid and fields[0] != "Z":
            return True
    return False


def missing_programs(setting, wm=None):
    """What of the setting's programs and files is not installed."""
    tools, files = SETTINGS[setting]
    if wm:
        tools = tools + WINDOW_MANAGERS[wm]
    missing = [tool for tool in COMMON_TOOLS + tools if shutil.which(tool) is None]
    return missing + [path for path in files if not glob.glob(path)]


def main(args):
    keep = verbose = False
    setting = "ibus"
    wm = None
    while args and args[0] != "--":
        if args[0] == "--keep":
            keep = True
        elif args[0] == "--verbose":
            verbose = True
        elif args[0] == "--ime" and len(args) > 1 and args[1] in SETTINGS:
            setting = args[1]
            args = args[1:]
        elif args[0] == "--wm" and len(args) > 1 and args[1] in WINDOW_MANAGERS:
            wm = args[1]
            args = args[1:]
        else:
            print(__doc__, file=sys.stderr)
            return 2
        args = args[1:]
    if len(args) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = args[1:]

    missing = missing_programs(setting, wm)
    if missing:
        print(f"ime_session: skipped, not installed: {', '.join(missing)} (see tools/install-deps)",
              file=sys.stderr)
        return SKIPPED

    session = Session(keep=keep, verbose=verbose)

    def on_signal(signum, _frame):
        raise SystemExit(128 + signum)

    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, on_signal)

    status = 1
    started = time.monotonic()
    try:
        session.start_display()
        if wm:
            session.start_window_manager(wm)
        session.start_bus()
        session.start_input_method(setting)
        session.log(f"session ready in {time.monotonic() - started:.2f} s")
        status = session.run_program(program)
    except SessionError as error:
        print(f"ime_session: {error}", file=sys.stderr)
        status = 1
    except SystemExit as leaving:
        status = leaving.code if isinstance(leaving.code, int) else 1
    finally:
        # No signal may cut the clean-up short.
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(sig, signal.SIG_IGN)
        if status not in (0, SKIPPED):
            session.dump_logs()
        session.stop()
        session.remove()
        session.log(f"done in {time.monotonic() - started:.2f} s, status {status}")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
