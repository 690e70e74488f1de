"""Choosing a theme: the confirmation brings the main window back, and the next start of the
program shows the chosen skin and the stored clinic name on the title line. The main window
has a fixed border with a close box, the confirmation stays out of the task bar."""
import os
import re
import sqlite3

import desktop as d
import journey_leaving as leaving
import windows
from program import Program, main_database, rows

THEME = 3
THEME_FILE = "galaxy.skn"
CLINIC = "کلينيک آرامش"


def skin_background(folder):
    with open(os.path.join(folder, THEME_FILE), encoding="utf-8") as skin:
        found = re.search(r"@window\s*\{[^}]*background-color:\s*(#[0-9a-fA-F]{6})", skin.read())
    d.check(found, "no window background in " + THEME_FILE)
    return found.group(1).lower()


def window_background(program, window):
    """The colour that fills most of a strip along the bottom of the window's inside."""
    x, y, width, height = d.extents(window)
    return windows.main_colour(x + 10, y + height - 30, width - 20, 20)


def run(context):
    folder = context.folder
    database = main_database(folder)
    wanted = skin_background(folder)

    program = Program(folder, "Korvelind", context.env)
    main = leaving.main_window(program)
    windows.assert_fixed_border_with_close_box(windows.x_window_of(program, main))
    d.check(window_background(program, main) != wanted, "the theme is already in use")
    program.press("push button", "تنظيمات")
    program.press("push button", "تغيير تم برنامه")
    program.press("push button", "تم شماره %d" % THEME)
    confirmation = program.window_with("label", "تغييرات با موفقيت به پايان رسيد")[0]
    windows.assert_out_of_task_bar(windows.x_window_of(program, confirmation))
    pictures = [p for p in d.find_all(confirmation, "image") if d.name(p)]
    d.check(pictures, "no confirm picture")
    leaving.click_picture(program, confirmation, d.name(pictures[0]))
    main = leaving.main_window(program)
    d.check(rows(database, "SELECT TH FROM Theme")[0][0] in (THEME, str(THEME)),
            "theme %r stored" % rows(database, "SELECT TH FROM Theme")[0][0])
    leaving.click_picture(program, leaving.leave(program, "button"), leaving.CONFIRM)
    leaving.ends_within(program, 2.0, "leaving after the theme change")
    # Stored while the program is closed, as another copy or a restore would leave it.
    with sqlite3.connect(database) as connection:
        connection.execute("UPDATE Theme SET Name = ?", (CLINIC,))
    connection.close()

    program = Program(folder, "Korvelind", context.env)
    main = leaving.main_window(program)
    d.wait_for("the main window in the chosen theme",
               lambda: window_background(program, main) == wanted, timeout=10)
    program.window_with("label", name_is=CLINIC)
    leaving.click_picture(program, leaving.leave(program, "button"), leaving.CONFIRM)
    leaving.ends_within(program, 2.0, "leaving in the new theme")
