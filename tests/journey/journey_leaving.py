"""Every way out of the main program: the exit button, Esc and the desktop's close (Alt+F4),
each cancelled once and then confirmed, with and without the backup box."""
import os
import time

import desktop as d
import windows
from program import Program, check_owner_only

EXIT = "خروج"
BACKUP_BOX = "پشتيبان"          # part of both alternating captions of the backup box
CONFIRM = "تأييد"
CANCEL = "انصراف"
BACKUP_WINDOW_BUTTON = "BACKUP"
BACKUP_DONE = "نسخه پشتيبان تهيه گرديد"


def main_window(program):
    """Waits for the main window (its menu shows "ثبت نام آزمودني") and returns it."""
    return program.window_with("push button", "ثبت نام آزمودني")[0]


def exit_confirmation(program):
    return program.window_with("check box", name_has=BACKUP_BOX)[0]


def focus_window_of(program, window):
    """Gives the keyboard to the X window that shows the accessible window."""
    def focused():
        xid = windows.x_window_at(program, window)
        if xid is None:
            return False
        d.xdotool("windowactivate", "--sync", xid)
        d.xdotool("windowfocus", "--sync", xid)
        return d.xdotool("getwindowfocus") == xid
    d.wait_for("a window to take the keyboard", focused)


def leave(program, way):
    window = main_window(program)
    if way == "button":
        d.press(d.find(window, "push button", EXIT))
    else:
        focus_window_of(program, window)
        d.xdotool("key", "Escape" if way == "Esc" else "alt+F4")
    return exit_confirmation(program)


def click_picture(program, window, word):
    """Moves the mouse from beside the picture onto it, moves a little on it, and clicks it
    once: the highlighted picture must stay under the mouse and take that first click."""
    picture = d.find(window, "image", word)
    d.check(picture is not None, "no picture " + word)
    x, y = d.centre(picture)
    left, top, width, height = d.extents(picture)
    d.xdotool("mousemove", "--sync", x, top + height + 6)
    d.xdotool("mousemove", "--sync", x - 3, y)
    d.xdotool("mousemove", "--sync", x, y)
    d.xdotool("click", "1")


def ends_within(program, seconds, what):
    start = time.monotonic()
    program.wait_end(seconds + 1.0, what)
    took = time.monotonic() - start
    d.check(took <= seconds, "%s took %.2f s" % (what, took))


def cancel_then_leave_again(program, way):
    """Leaves, cancels with the mouse, sees the main window back and idle, leaves again."""
    confirmation = leave(program, way)
    program.assert_idle()
    click_picture(program, confirmation, CANCEL)
    main_window(program)
    program.no_window_with("check box", name_has=BACKUP_BOX)
    d.check(program.running(), "cancel ended the program")
    program.assert_idle()
    confirmation = leave(program, way)
    box = d.find(confirmation, "check box", name_has=BACKUP_BOX)
    d.check(not d.is_checked(box), "a new confirmation starts with the box not ticked")
    return confirmation


def to_backup_window(program, confirmation):
    d.press(d.find(confirmation, "check box", name_has=BACKUP_BOX))
    d.wait_for("the box ticked",
               lambda: d.is_checked(d.find(confirmation, "check box", name_has=BACKUP_BOX)))
    click_picture(program, confirmation, CONFIRM)
    window = program.window_with("push button", BACKUP_WINDOW_BUTTON)[0]
    program.no_window_with("check box", name_has=BACKUP_BOX)
    program.assert_idle()
    return window


def make_backup(program, window, target):
    """Chooses the backup file in the save dialog, makes the backup and confirms the message."""
    d.press(d.find_all(window, "push button", "---")[0])
    dialog = program.window("the save dialog", lambda w: d.role(w) == "dialog")
    name_box = file_name_box(dialog)
    d.set_text(name_box, target)
    program.answer(dialog)
    path_box = d.find_all(window, "text", BACKUP_WINDOW_BUTTON)[0]
    d.wait_for("the chosen path in the backup window", lambda: d.text_of(path_box) == target)
    d.press(d.find(window, "push button", BACKUP_WINDOW_BUTTON))
    program.answer(program.message_box(BACKUP_DONE))


def file_name_box(dialog):
    """The file name box of a Qt file dialog: its only editable box outside the folder list."""
    boxes = [b for b in d.find_all(dialog, "text")
             if b.get_state_set().contains(d.Atspi.StateType.EDITABLE)]
    d.check(boxes, "no file name box in the dialog")
    return boxes[-1]


def run(context):
    folder = context.folder

    # Minimising is no way out: the program keeps running and comes back.
    program = Program(folder, "Korvelind", context.env)
    main = windows.x_window_of(program, main_window(program))
    d.xdotool("windowminimize", "--sync", main)
    program.assert_idle()
    d.xdotool("windowactivate", "--sync", main)
    main_window(program)

    # Exit button: cancel, then Esc in the confirmation confirms and the program ends.
    confirmation = cancel_then_leave_again(program, "button")
    focus_window_of(program, confirmation)
    d.xdotool("key", "Escape")
    ends_within(program, 2.0, "Esc in the confirmation ending the program")

    # Esc in the main window: cancel, then the confirm picture ends the program.
    program = Program(folder, "Korvelind", context.env)
    confirmation = cancel_then_leave_again(program, "Esc")
    click_picture(program, confirmation, CONFIRM)
    ends_within(program, 2.0, "the confirm picture ending the program")

    # The desktop's close: cancel, then the backup box hands over to the backup window,
    # whose close by the desktop ends the program.
    program = Program(folder, "Korvelind", context.env)
    confirmation = cancel_then_leave_again(program, "Alt+F4")
    backup_window = to_backup_window(program, confirmation)
    focus_window_of(program, backup_window)
    d.xdotool("key", "alt+F4")
    ends_within(program, 2.0, "closing the backup window ending the program")

    # A backup made on the way out; the program ends after its message.
    program = Program(folder, "Korvelind", context.env)
    target = os.path.join(folder, "Back", "journey.mdbB")
    backup_window = to_backup_window(program, leave(program, "button"))
    make_backup(program, backup_window, target)
    ends_within(program, 2.0, "a finished backup ending the program")
    d.check(os.path.getsize(target) > 0, "no backup file")
    with open(target, "rb") as made:
        d.check(made.read(16) == b"SQLite format 3\x00", "the backup is not a database")
    check_owner_only(target)
    context.backup = target
