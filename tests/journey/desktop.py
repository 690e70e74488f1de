"""The virtual desktop the journeys run on: Xvfb, a window manager and the accessibility bus,
and the helpers that find and drive the programs' controls from outside."""
import os
import shutil
import subprocess
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

DEFAULT_TIMEOUT = 20.0


class JourneyFailure(AssertionError):
    pass


def wait_for(what, probe, timeout=DEFAULT_TIMEOUT, interval=0.05):
    """Polls probe() until it returns something true; fails with `what` at the deadline."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = probe()
        except (gi.repository.GLib.Error, RuntimeError):
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise JourneyFailure("timed out waiting for " + what)
        time.sleep(interval)


def check(condition, message):
    if not condition:
        raise JourneyFailure(message)


class Display:
    """Xvfb (-noreset, so a program started while the last client leaves can still connect)
    with openbox as window manager."""

    def __init__(self, workdir):
        self.number = self._free_display()
        self.env = dict(os.environ, DISPLAY=":%d" % self.number)
        self.xvfb = subprocess.Popen(
            ["Xvfb", ":%d" % self.number, "-noreset", "-nolisten", "tcp",
             "-screen", "0", "1280x1024x24"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = "/tmp/.X11-unix/X%d" % self.number
        wait_for("the X server", lambda: os.path.exists(socket), timeout=15)
        os.environ["DISPLAY"] = ":%d" % self.number
        self.wm = subprocess.Popen(
            ["openbox", "--sm-disable", "--config-file", self._openbox_config(workdir)],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the window manager", self._window_manager_ready, timeout=15)

    def _window_manager_ready(self):
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                             capture_output=True, text=True).stdout
        return "window id" in out

    @staticmethod
    def _free_display():
        for number in range(90, 200):
            if not os.path.exists("/tmp/.X%d-lock" % number) and \
                    not os.path.exists("/tmp/.X11-unix/X%d" % number):
                return number
        raise JourneyFailure("no free X display number")

    @staticmethod
    def _openbox_config(workdir):
        # New windows get the focus, as on a desktop; no key bindings but Alt+F4 (close).
        path = os.path.join(workdir, "openbox-rc.xml")
        with open(path, "w") as rc:
            rc.write("""<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard><keybind key="A-F4"><action name="Close"/></keybind></keyboard>
  <mouse></mouse>
</openbox_config>
""")
        return path

    def close(self):
        for process in (self.wm, self.xvfb):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()


def xdotool(*args):
    result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True)
    return result.stdout.strip()


# ---- the accessibility tree -------------------------------------------------------------

def _desktop():
    return Atspi.get_desktop(0)


def application(pid):
    """The accessible application of the process pid, or None."""
    desktop = _desktop()
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        except gi.repository.GLib.Error:
            continue
    return None


def new_application(known_pids, executable):
    """An application on the bus whose process is not one of known_pids and runs executable."""
    desktop = _desktop()
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            pid = app.get_process_id() if app is not None else None
            if pid is None or pid in known_pids:
                continue
            if os.path.realpath("/proc/%d/exe" % pid) == os.path.realpath(executable):
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        except (gi.repository.GLib.Error, OSError):
            continue
    return None


def showing(acc):
    try:
        return acc.get_state_set().contains(Atspi.StateType.SHOWING)
    except gi.repository.GLib.Error:
        return False


def role(acc):
    return acc.get_role_name()


def name(acc):
    return acc.get_name() or ""


def walk(acc, only_showing=True, depth=0):
    """Every descendant of acc (depth first); hidden branches left out when only_showing."""
    try:
        count = acc.get_child_count()
    except gi.repository.GLib.Error:
        return
    for i in range(count):
        try:
            child = acc.get_child_at_index(i)
        except gi.repository.GLib.Error:
            continue
        if child is None:
            continue
        if only_showing and not showing(child):
            continue
        yield child
        if depth < 12:
            yield from walk(child, only_showing, depth + 1)


def windows(app):
    """The application's top-level windows that are on screen."""
    result = []
    for i in range(app.get_child_count()):
        child = app.get_child_at_index(i)
        if child is not None and showing(child):
            result.append(child)
    return result


def find_all(root, role_name=None, name_is=None, name_has=None, only_showing=True):
    found = []
    for acc in walk(root, only_showing):
        if role_name and role(acc) != role_name:
            continue
        if name_is is not None and name(acc) != name_is:
            continue
        if name_has is not None and name_has not in name(acc):
            continue
        found.append(acc)
    return found


def find(root, role_name=None, name_is=None, name_has=None):
    found = find_all(root, role_name, name_is, name_has)
    return found[0] if found else None


def labelled(root, caption):
    """The control that the label with this caption names (its buddy)."""
    for label in find_all(root, "label", caption):
        for relation in label.get_relation_set():
            if relation.get_relation_type() == Atspi.RelationType.LABEL_FOR:
                return relation.get_target(0)
    return None


def press(acc):
    """Runs the control's first accessibility action (press for buttons, toggle for boxes)."""
    action = acc.get_action_iface()
    check(action is not None, "no action on " + name(acc))
    action.do_action(0)


def action_names(acc):
    action = acc.get_action_iface()
    return [action.get_action_name(i) for i in range(action.get_n_actions())] if action else []


def do_named_action(acc, wanted):
    action = acc.get_action_iface()
    for i in range(action.get_n_actions()):
        if action.get_action_name(i) == wanted:
            action.do_action(i)
            return
    raise JourneyFailure("no action %r on %r (%s)" % (wanted, name(acc), action_names(acc)))


def set_text(acc, text):
    check(Atspi.EditableText.set_text_contents(acc, text), "not editable: " + name(acc))


def text_of(acc):
    try:
        return Atspi.Text.get_text(acc, 0, -1) or ""
    except gi.repository.GLib.Error:
        return name(acc)


def is_checked(acc):
    return acc.get_state_set().contains(Atspi.StateType.CHECKED)


def enabled(acc):
    return acc is not None and acc.get_state_set().contains(Atspi.StateType.ENABLED)


def is_default(acc):
    return acc.get_state_set().contains(Atspi.StateType.IS_DEFAULT)


def extents(acc):
    """(x, y, width, height) on the screen."""
    rect = acc.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
    return rect.x, rect.y, rect.width, rect.height


def centre(acc):
    x, y, w, h = extents(acc)
    return x + w // 2, y + h // 2


def have_tools():
    return all(shutil.which(tool) for tool in ("Xvfb", "openbox", "xdotool", "xprop"))
