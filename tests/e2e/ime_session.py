#!/usr/bin/python3
"""Runs one program inside a private desktop session with a real Wubi 86
input method, then stops everything it started.

    ime_session.py [--keep] [--verbose] -- PROGRAM [ARGS...]

Per run, in a fresh temporary directory:
  1. a private HOME and XDG_* folders, so that nothing learnt or cached
     carries over from one run to the next;
  2. Xvfb on a display that the server picks free itself (-displayfd);
  3. a private D-Bus session bus (dbus-daemon --nofork, its PID kept);
  4. the ibus-table settings for wubi-jidian86, written through dconf
     before the engine starts;
  5. ibus-daemon, kept as a child (not daemonised: it exits with us);
  6. the engine table:wubi-jidian86 made the global engine;
  7. PROGRAM, with the environment that points Qt at ibus.

PROGRAM's exit status is ours. Every process we start gets its own process
group, and is stopped by that group's id (its PID) at the end, on SIGINT,
SIGTERM and SIGHUP, and by the kernel should this script itself be killed.
Standard library only.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ENGINE = "table:wubi-jidian86"
DCONF_DIR = "/org/freedesktop/ibus/engine/table/wubi-jidian86/"
# Fixed, predictable behaviour of the table (see shared notes on the engine):
# a code with a single candidate commits at its 4th key, simplified
# characters only, no reordering by use, no sound.
DCONF_KEYS = {
    "autocommit": "true",
    "chinesemode": "0",
    "dynamicadjust": "false",
    "errorsound": "false",
}
TOOLS = ("Xvfb", "dbus-daemon", "dconf", "ibus-daemon", "ibus", "xdotool")
ENGINE_TABLE = "/usr/share/ibus-table/tables/wubi-jidian86.db"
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

    def start_bus(self):
        r, w = os.pipe()
        bus = self.start("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                         f"--address=unix:dir={self.tmp}",
                                         f"--print-address={w}"], pass_fds=(w,))
        os.close(w)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(r, bus, "dbus-daemon")
        self.log(f"session bus {self.env['DBUS_SESSION_BUS_ADDRESS']}")

    def write_engine_settings(self):
        for key, value in DCONF_KEYS.items():
            done = self.run(["dconf", "write", DCONF_DIR + key, value])
            if done.returncode != 0:
                raise SessionError(f"dconf write {key}: {done.stderr.strip()}")
        for key, value in DCONF_KEYS.items():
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

    def run_program(self, argv):
        self.env.update({
            "QT_IM_MODULE": "ibus",
            "XMODIFIERS": "@im=ibus",
            "QT_QPA_PLATFORM": "xcb",
        })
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
        for name in ("Xvfb", "dbus-daemon", "ibus-daemon"):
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


def main(args):
    keep = verbose = False
    while args and args[0] != "--":
        if args[0] == "--keep":
            keep = True
        elif args[0] == "--verbose":
            verbose = True
        else:
            print(__doc__, file=sys.stderr)
            return 2
        args = args[1:]
    if len(args) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = args[1:]

    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if not os.path.exists(ENGINE_TABLE):
        missing.append(ENGINE_TABLE)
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
        session.start_bus()
        session.write_engine_settings()
        session.start_ibus()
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
