"""A seat whose saved address names a server that does not answer (a typing mistake, a server
moved): the start says why in Persian and offers the shared-database page, the only way left
to change the address; going back to this PC's files there, the program ends, and the next
start works on the files again. Never stuck."""
import os

import desktop as d
import journey_leaving as leaving
from program import Program

SAVED_FILES = "از اجراي بعدي، برنامه با فايل هاي اين رايانه کار مي کند"
NOT_REACHED = "وصل نشد"


def run(context):
    config = os.path.join(context.work, "unreachable-config")
    os.makedirs(os.path.join(config, "Korvelind"))
    conf = os.path.join(config, "Korvelind", "seat.conf")
    with open(os.open(conf, os.O_WRONLY | os.O_CREAT, 0o600), "w") as seat:
        # Nobody listens on port 1 of this PC.
        seat.write("[database]\nconnection=postgresql://reception@127.0.0.1:1/korvelind\n")
    env = dict(context.env, XDG_CONFIG_HOME=config,
               XDG_DATA_HOME=os.path.join(context.work, "unreachable-data"))
    env.pop("KORVELIND_DATABASE", None)

    program = Program(context.folder, context.main_program, env, context.data)
    box = program.message_box(NOT_REACHED, timeout=15)
    program.answer(box, yes=True)
    page, files = program.window_with("push button", "بازگشت به فايل هاي اين رايانه")
    d.press(files)
    program.answer(program.message_box(SAVED_FILES))
    d.press(d.find(page, "push button", "خروج"))
    program.wait_end(5, "the program to end with the page")
    with open(conf, encoding="utf-8") as seat:
        d.check("127.0.0.1" not in seat.read(), "the unreachable address is still saved")

    program = Program(context.folder, context.main_program, env, context.data)
    main = leaving.main_window(program)
    d.check(d.find(main, "push button", "ثبت نام آزمودني") is not None, "no main window")
    leaving.click_picture(program, leaving.leave(program, "button"), leaving.CONFIRM)
    leaving.ends_within(program, 2.0, "leaving on the files again")
