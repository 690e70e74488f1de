"""One running program of the folder under test, seen from outside: its process, its
accessible windows and its files."""
import os
import re
import sqlite3
import subprocess
import time

import desktop as d


# Every program a journey started; the suite stops those still running after each journey.
started = []


class Program:
    @classmethod
    def attach(cls, folder, executable, known_pids, timeout=d.DEFAULT_TIMEOUT):
        """A program that another program started: the new application on the accessibility
        bus whose process runs that executable."""
        program = cls.__new__(cls)
        program.folder = folder
        program.data = folder
        program.process = None
        program.app = d.wait_for(executable + " started", lambda: d.new_application(
            known_pids, os.path.join(folder, executable)), timeout)
        program.pid = program.app.get_process_id()
        started.append(program)
        return program

    def __init__(self, folder, executable, env=None, data=None, prefix=()):
        """Starts an executable of the folder (or one named by its full path); data is the
        folder the program keeps its databases in, the program folder unless said; prefix is
        a command the program is started under."""
        self.folder = folder
        self.data = data or folder
        environment = dict(os.environ)
        environment.update({
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "XDG_RUNTIME_DIR": os.environ["XDG_RUNTIME_DIR"],
        })
        environment.pop("QT_QPA_PLATFORM", None)
        environment.update(env or {})
        self.process = subprocess.Popen([*prefix, os.path.join(folder, executable)], cwd="/",
                                        env=environment, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.pid = self.process.pid
        started.append(self)
        self.app = d.wait_for(executable + " on the accessibility bus",
                              lambda: d.application(self.pid))

    # ---- windows --------------------------------------------------------------------------
    def window(self, what, probe, timeout=d.DEFAULT_TIMEOUT):
        """Waits for the first window on screen for which probe(window) holds."""
        def look():
            for window in d.windows(self.app):
                if probe(window):
                    return window
            return None
        return d.wait_for(what, look, timeout)

    def window_with(self, role_name, name_is=None, name_has=None, timeout=d.DEFAULT_TIMEOUT):
        """The window showing a control of that role and name, and the control."""
        found = {}

        def probe(window):
            control = d.find(window, role_name, name_is, name_has)
            if control is not None:
                found["control"] = control
                return True
            return False
        window = self.window("a window with %s %r" % (role_name, name_is or name_has), probe,
                             timeout)
        return window, found["control"]

    def control(self, role_name, name_is=None, name_has=None, timeout=d.DEFAULT_TIMEOUT):
        return self.window_with(role_name, name_is, name_has, timeout)[1]

    def press(self, role_name, name_is=None, name_has=None):
        d.press(self.control(role_name, name_is, name_has))

    def no_window_with(self, role_name, name_is=None, name_has=None, timeout=d.DEFAULT_TIMEOUT):
        d.wait_for("%s %r to go" % (role_name, name_is or name_has),
                   lambda: all(d.find(w, role_name, name_is, name_has) is None
                               for w in d.windows(self.app)), timeout)

    def message_box(self, text_has, timeout=d.DEFAULT_TIMEOUT):
        """The message box (a dialog) whose text holds text_has."""
        return self.window_with("label", name_has=text_has, timeout=timeout)[0]

    def answer(self, box, yes=True):
        """Presses the box's default button (OK, Yes, Save, Open) or, for no, the other one."""
        buttons = [b for b in d.find_all(box, "push button") if d.name(b)]
        chosen = [b for b in buttons if d.is_default(b) == yes]
        d.check(chosen, "no %s button in the box" % ("default" if yes else "other"))
        d.press(chosen[0])

    # ---- process --------------------------------------------------------------------------
    def running(self):
        if self.process is not None:
            return self.process.poll() is None
        try:
            with open("/proc/%d/stat" % self.pid) as stat:
                return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
        except FileNotFoundError:
            return False

    def wait_end(self, timeout, what="the program to end"):
        d.wait_for(what, lambda: not self.running(), timeout=timeout, interval=0.02)

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        ticks = os.sysconf("SC_CLK_TCK")
        return (int(fields[11]) + int(fields[12])) / ticks

    def assert_idle(self, seconds=1.5, share=0.10):
        """While the program waits for the user it uses (almost) no processor time."""
        before = self.cpu_seconds()
        time.sleep(seconds)
        used = self.cpu_seconds() - before
        d.check(used <= seconds * share,
                "busy while waiting: %.2f s of processor in %.1f s" % (used, seconds))

    def x_windows(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)],
                             capture_output=True, text=True).stdout
        return [w for w in out.split() if w]

    def stop(self):
        if not self.running():
            return
        if self.process is not None:
            self.process.kill()
            self.process.wait()
        else:
            os.kill(self.pid, 9)


# Where the checks read what the programs stored: the database files a check names, or, while
# a journey runs on a shared database, that database (a connection string of its superuser).
_shared_database = None

# The stored names written with capitals, which PostgreSQL keeps only when quoted.
_CAPITALISED = re.compile(r'(?<![\w"])(IDE|Answer|QU|Theme|Test|Code|FName|LName|Sen|Jens|'
                          r'Taahol|Tahsil|Date|Time|Group|TH|Name|Adress|ID|QUs|'
                          r'Establishment_Logo)(?![\w"])')


def use_shared_database(uri):
    """From now on the checks read the shared database at uri (None: the files again)."""
    global _shared_database
    _shared_database = uri


def shared_database():
    return _shared_database


def rows(database, sql, args=()):
    """The rows of a query on the database file named, or on the shared database while one is
    in use (the same query, its names quoted and its parameters marked as psycopg2 marks
    them)."""
    if _shared_database:
        import psycopg2
        connection = psycopg2.connect(_shared_database)
        try:
            with connection.cursor() as cursor:
                cursor.execute(_CAPITALISED.sub(r'"\1"', sql).replace("?", "%s"), args)
                return [tuple(bytes(v) if isinstance(v, memoryview) else v for v in row)
                        for row in cursor.fetchall()]
        finally:
            connection.close()
    connection = sqlite3.connect("file:%s?mode=ro" % database, uri=True)
    try:
        return connection.execute(sql, args).fetchall()
    finally:
        connection.close()


def main_database(folder):
    return os.path.join(folder, "DBKorvelind", "DBKorvelind.mdb")


def databases(folder):
    """The three database files of a program folder."""
    return [main_database(folder), os.path.join(folder, "DABSH.skn"),
            os.path.join(folder, "Sample.mdb")]


def check_owner_only(*paths):
    """Each file or folder is readable and writable by its owner alone."""
    for path in paths:
        mode = os.stat(path).st_mode & 0o777
        d.check(mode & 0o077 == 0, "%s is %03o: other users may open it" % (path, mode))
