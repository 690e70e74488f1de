"""The database file cannot be written while a subject takes the test (made unwritable before
the program starts, so its connection opens read-only). Saving says so in Persian and offers a
choice: leaving closes the test window and keeps what was stored before; trying again once the
file can be written stores the answers. The program is never stuck, and leaving it leaves an
automatic backup of what was stored."""
import contextlib
import os
import subprocess

import desktop as d
import journey_first_day as first_day
import journey_leaving as leaving
from program import Program, check_owner_only, main_database, rows

NOT_STORED = "پاسخ ها و مشخصات آزمودني ذخيره نشد"
SAVE_AND_EXIT = "ذخيره و خروج"


@contextlib.contextmanager
def unwritable(path):
    """The file refuses writes; root ignores permission bits, so for root the file system's
    immutable flag is set instead. Yields the step that makes it writable again."""
    if os.geteuid() == 0:
        def lock(on):
            subprocess.run(["chattr", "+i" if on else "-i", path], check=on)
    else:
        mode = os.stat(path).st_mode

        def lock(on):
            os.chmod(path, mode & ~0o222 if on else mode)
    lock(True)
    try:
        yield lambda: lock(False)
    finally:
        lock(False)


def first_answer(database, code):
    return str(rows(database, 'SELECT "1" FROM Answer WHERE Code=?', (code,))[0][0])


def answer_first_item(program, code, option):
    """Opens the test for the subject and chooses an option for item 1."""
    program.press("push button", "اجراي تست")
    first_day.enter_code(program, code)
    window, start = program.window_with("push button", "شروع")
    d.press(start)
    d.wait_for("item 1", lambda: d.find(window, None, "1") is not None)
    choice = d.find(window, "radio button", first_day.OPTIONS[option - 1])
    d.do_named_action(choice, "Toggle")
    d.wait_for("the option checked", lambda: d.is_checked(choice))
    return window


def run(context):
    folder = context.folder
    database = main_database(folder)
    code = context.facts["kept"][0]
    stored = first_answer(database, code)
    # A step whose value differs from the one stored (item 1 is keyed 8 - step).
    option = 1 if stored != "7" else 7
    wanted = str(8 - option)

    with unwritable(database) as writable_again:
        program = Program(folder, "Korvelind", context.env)
        window = answer_first_item(program, code, option)
        d.press(d.find(window, "push button", SAVE_AND_EXIT))
        box = program.message_box(NOT_STORED)
        program.answer(box, yes=False)  # leave without the answers not stored
        program.no_window_with("push button", SAVE_AND_EXIT)
        leaving.main_window(program)
        d.check(program.running(), "leaving the refused test ended the program")
        d.check(first_answer(database, code) == stored, "the answer stored before was lost")

        # Once more; the file takes writes again before trying again.
        window = answer_first_item(program, code, option)
        d.press(d.find(window, "push button", SAVE_AND_EXIT))
        box = program.message_box(NOT_STORED)
        writable_again()
        program.answer(box, yes=True)
        program.no_window_with("push button", SAVE_AND_EXIT)
    d.check(first_answer(database, code) == wanted,
            "trying again stored %r, not %r" % (first_answer(database, code), wanted))
    confirmation = leaving.leave(program, "button")
    leaving.click_picture(program, confirmation, leaving.CONFIRM)
    leaving.ends_within(program, 2.0, "leaving after the refused answers")
    # Leaving made the day's automatic backup: it holds the answer just stored.
    backups = os.path.join(folder, "Backups")
    names = [n for n in os.listdir(backups) if n.endswith(".mdbB")] if os.path.isdir(backups) else []
    d.check(names, "no automatic backup in %s" % backups)
    newest = max((os.path.join(backups, n) for n in names), key=os.path.getmtime)
    d.check(first_answer(newest, code) == wanted, "the automatic backup lacks the stored answer")
    # Made under the desktop's creation mode, the folder and the backup are their owner's alone.
    check_owner_only(backups, newest)
