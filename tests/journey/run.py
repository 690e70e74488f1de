#!/usr/bin/env python3
"""The journey suite: starts the real programs of a copy of the program folder on a virtual
display and drives them from outside, as a user would, through the accessibility bus and the
keyboard and mouse; then checks the files they leave.

Usage: run.py PROGRAM_FOLDER [journey ...]
       run.py --installed PROGRAM_FOLDER [journey ...]
The first form copies the program folder and keeps the data beside the programs; with
--installed the programs run where the package put them, started through the launcher on the
PATH, and keep their data in the user's data folder.
Runs itself inside a private session bus (dbus-run-session) with Xvfb and openbox."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
import types

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

# Journeys in the order they build on each other's files.
JOURNEYS = ["first_day", "leaving", "theme", "restore", "refused_answers", "logo", "update",
            "second_copy", "read_only", "first_day_shared", "two_seats", "server_unreachable"]


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    if os.environ.get("KORVELIND_JOURNEY_BUS") != "1":
        # A private session bus: the accessibility bus starts on it and ends with it. The
        # accessibility bus publishes its address under the runtime and cache folders, so
        # each run gets its own: two runs at once must not find each other's bus.
        private = tempfile.mkdtemp(prefix="korvelind-journey-bus-")
        runtime = os.path.join(private, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ, KORVELIND_JOURNEY_BUS="1", XDG_RUNTIME_DIR=runtime,
                   XDG_CACHE_HOME=os.path.join(private, "cache"))
        try:
            return subprocess.call(["dbus-run-session", "--", sys.executable, *sys.argv], env=env)
        finally:
            shutil.rmtree(private, ignore_errors=True)

    import desktop as d
    import program
    import shared_server
    if not d.have_tools():
        print("journeys need Xvfb, openbox, xdotool and xprop (scripts/install-deps.sh)")
        return 1

    # The desktop's usual creation mode lets every account read new files; the programs must
    # keep what they make to its owner regardless.
    os.umask(0o022)
    arguments = sys.argv[1:]
    installed = arguments[0] == "--installed"
    if installed:
        arguments = arguments[1:]
    source = os.path.abspath(arguments[0])
    wanted = arguments[1:] or JOURNEYS
    work = tempfile.mkdtemp(prefix="korvelind-journey-")
    if installed:
        folder = source
        data_home = os.environ.get("XDG_DATA_HOME") or os.path.expanduser("~/.local/share")
        context = types.SimpleNamespace(folder=folder, data=os.path.join(data_home, "Korvelind"),
                                        main_program=shutil.which("korvelind"),
                                        work=work, env={}, facts={})
    else:
        folder = os.path.join(work, "program")
        # Only the programs and what ships beside them: the databases are made at first start.
        shutil.copytree(source, folder, ignore=shutil.ignore_patterns(
            "*.mdb", "DABSH.skn", "*.lock", "Back", "Backups", "DBKorvelind", "setup-Korvelind*"))
        os.makedirs(os.path.join(folder, "Back"))  # the backup folder ships with the program
        context = types.SimpleNamespace(folder=folder, data=folder, main_program="Korvelind",
                                        work=work, env={}, facts={})
    display = d.Display(work)
    failures = 0
    try:
        for name in wanted:
            module = __import__("journey_" + name)
            start = time.monotonic()
            try:
                module.run(context)
                print("PASS %-10s %5.1f s" % (name, time.monotonic() - start), flush=True)
            except Exception:  # noqa: BLE001 - every failure is reported, the rest still run
                failures += 1
                print("FAIL %-10s %5.1f s" % (name, time.monotonic() - start), flush=True)
                traceback.print_exc()
                subprocess.run(["import", "-window", "root",
                                os.path.join(work, "fail-%s.png" % name)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                print("screen kept in " + os.path.join(work, "fail-%s.png" % name))
            for running in program.started:
                running.stop()
            program.started.clear()
    finally:
        shared_server.stop()
        display.close()
    if failures == 0:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
