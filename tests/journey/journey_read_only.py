"""A program folder that cannot be written: with the clinic's databases in it, the program
says the files cannot be written and why, and ends without taking up other data; without
databases (an installed copy) it works in the user's own data folder, kept to that user."""
import os

import desktop as d
import journey_leaving as leaving
from program import Program, check_owner_only, databases, main_database

NOT_WRITABLE = "پرونده هاي پايگاه داده در اين پوشه نوشته نمي شوند"
NO_PERMISSION = "اجازه نوشتن در اين پوشه داده نشده است"


def without_write_permission():
    """The command prefix under which folder permissions hold: the administrator (tests run
    as root in CI) is otherwise let write past them."""
    if os.geteuid() != 0:
        return ()
    return ("setpriv", "--bounding-set=-dac_override,-dac_read_search", "--")


def run(context):
    folder = context.folder
    share = os.path.join(context.work, "share")
    data = os.path.join(share, "Korvelind")
    env = dict(context.env, XDG_DATA_HOME=share)
    prefix = without_write_permission()
    aside = os.path.join(context.work, "aside")
    os.makedirs(aside)
    mode = os.stat(folder).st_mode & 0o777
    os.chmod(folder, 0o555)
    try:
        program = Program(folder, "Korvelind", env, prefix=prefix)
        box = program.message_box(NOT_WRITABLE)
        d.check(d.find(box, "label", name_has=NO_PERMISSION) is not None,
                "the message does not say why")
        program.answer(box)
        program.wait_end(10, "the program to end")
        d.check(not os.path.exists(data), "the program took up a data folder of its own")

        # An installed copy: no databases beside the programs.
        os.chmod(folder, mode)
        for database in databases(folder):
            os.rename(database, os.path.join(aside, os.path.basename(database)))
        os.chmod(folder, 0o555)
        program = Program(folder, "Korvelind", env, prefix=prefix)
        leaving.main_window(program)
        check_owner_only(data, os.path.dirname(main_database(data)), *databases(data))
        leaving.click_picture(program, leaving.leave(program, "button"), leaving.CONFIRM)
        leaving.ends_within(program, 2.0, "leaving the installed copy")
    finally:
        os.chmod(folder, mode)
        for database in databases(folder):
            kept = os.path.join(aside, os.path.basename(database))
            if os.path.exists(kept):
                os.rename(kept, database)
