"""A second start while the program runs is refused before it touches any file: with the
settings database damaged, and then missing, it still only says that the program is running,
leaves the damaged file as it was and makes no new one; deleting or replacing a lock file in
the folder does not let a second copy in. The first start over files an earlier version left
readable by others keeps them to their owner."""
import os
import shutil

import desktop as d
import journey_leaving as leaving
from program import Program, check_owner_only, databases, main_database

RUNNING = "برنامه در حال اجراست"


def refused(folder, context):
    """Starts a second copy and sees it say that the program is running, and end."""
    second = Program(folder, "Korvelind", context.env)
    second.answer(second.message_box(RUNNING))
    second.wait_end(10, "the refused copy to end")


def run(context):
    folder = context.folder
    settings = os.path.join(folder, "DABSH.skn")
    # As an earlier version left them: readable by every account of the PC.
    own = [os.path.dirname(main_database(folder))] + databases(folder)
    for path in own:
        os.chmod(path, 0o755 if os.path.isdir(path) else 0o644)

    first = Program(folder, "Korvelind", context.env)
    leaving.main_window(first)
    check_owner_only(*own)

    # Whatever file of that name a lock could have been, it is gone and replaced.
    lock = os.path.join(folder, "Korvelind.lock")
    if os.path.exists(lock):
        os.remove(lock)
    with open(lock, "w") as replaced:
        replaced.write("0\n")
    refused(folder, context)
    os.remove(lock)

    kept = os.path.join(context.work, "DABSH.skn.kept")
    os.rename(settings, kept)  # the first copy's open connection follows the file
    try:
        damaged = b"SQLite format 3\x00" + b"\xff" * 4080
        with open(settings, "wb") as broken:
            broken.write(damaged)
        refused(folder, context)
        with open(settings, "rb") as after:
            d.check(after.read() == damaged, "the refused copy changed the damaged file")

        os.remove(settings)
        refused(folder, context)
        d.check(not os.path.exists(settings), "the refused copy made a settings database")
    finally:
        if os.path.exists(settings):
            os.remove(settings)
        os.rename(kept, settings)

    d.check(first.running(), "the first copy ended")
    leaving.click_picture(first, leaving.leave(first, "button"), leaving.CONFIRM)
    leaving.ends_within(first, 2.0, "leaving the first copy")
