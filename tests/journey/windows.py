"""What the window manager is told about a program's windows, and what the screen shows."""
import re
import subprocess

import desktop as d

MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 0x08, 0x10, 0x20
MWM_DECOR_BORDER, MWM_DECOR_TITLE, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x02, 0x08, 0x20, 0x40


def x_window_at(program, acc):
    """The X window of the program that holds the centre of the accessible window (None
    while there is none)."""
    x, y = d.centre(acc)
    for xid in program.x_windows():
        values = dict(line.split("=") for line in
                      d.xdotool("getwindowgeometry", "--shell", xid).splitlines() if "=" in line)
        wx, wy, ww, wh = (int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        if wx <= x < wx + ww and wy <= y < wy + wh:
            return xid
    return None


def x_window_of(program, acc):
    return d.wait_for("the X window of " + (d.name(acc) or d.role(acc)),
                      lambda: x_window_at(program, acc))


def properties(xid):
    out = subprocess.run(["xprop", "-id", xid, "_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE",
                          "_NET_WM_STATE", "_NET_WM_NAME", "WM_NAME"],
                         capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        key, _, value = line.partition("=")
        found[key.split("(")[0].strip()] = value.strip()
    return found


def motif_hints(xid):
    """(functions, decorations) the program asks for."""
    values = [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", properties(xid).get(
        "_MOTIF_WM_HINTS", ""))]
    d.check(len(values) >= 3, "no window manager hints on window " + xid)
    return values[1], values[2]


def assert_fixed_border_with_close_box(xid):
    functions, decorations = motif_hints(xid)
    d.check(decorations & MWM_DECOR_BORDER and decorations & MWM_DECOR_TITLE,
            "the window has no border and title bar")
    d.check(functions & MWM_FUNC_CLOSE, "the window cannot be closed from the desktop")
    d.check(not functions & (MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE)
            and not decorations & (MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE),
            "the window offers minimise or maximise")


def assert_out_of_task_bar(xid):
    found = properties(xid)
    d.check("SKIP_TASKBAR" in found.get("_NET_WM_STATE", "")
            or "UTILITY" in found.get("_NET_WM_WINDOW_TYPE", ""),
            "the window shows in the task bar: %r" % found)


def caption(xid):
    found = properties(xid)
    value = found.get("_NET_WM_NAME") or found.get("WM_NAME", "")
    return value.strip('"')


def colours(x, y, width, height):
    """Counts of the colours (as "#rrggbb") in a part of the screen."""
    raw = subprocess.run(["import", "-window", "root", "-crop",
                          "%dx%d+%d+%d" % (width, height, x, y), "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    counts = {}
    for i in range(0, len(raw) - 2, 3):
        colour = "#%02x%02x%02x" % (raw[i], raw[i + 1], raw[i + 2])
        counts[colour] = counts.get(colour, 0) + 1
    return counts


def main_colour(x, y, width, height):
    counts = colours(x, y, width, height)
    return max(counts, key=counts.get)
