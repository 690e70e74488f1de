"""A later run brings the backup back: a subject deleted since is there again. A file that is
no database is refused and the database stays as it was."""
import hashlib
import os

import desktop as d
import journey_first_day as first_day
import journey_leaving as leaving
from program import Program, main_database, rows

RESTORE = "REASTOR"


def digest(path):
    with open(path, "rb") as data:
        return hashlib.sha256(data.read()).hexdigest()


def choose_restore_source(program, window, path):
    """Opens the dialog of the restore button, sees the backup files listed, picks path."""
    d.press(d.find_all(window, "push button", "---")[1])
    dialog = program.window("the open dialog", lambda w: d.role(w) == "dialog")
    backups = sorted(f for f in os.listdir(os.path.dirname(path)) if f.endswith(".mdbB"))
    d.wait_for("the dialog listing %s" % backups, lambda: all(
        d.find(dialog, None, name) is not None for name in backups))
    d.set_text(leaving.file_name_box(dialog), path)
    program.answer(dialog)
    path_box = d.find_all(window, "text", RESTORE)[0]
    d.wait_for("the chosen file in the backup window", lambda: d.text_of(path_box) == path)


def restore(program, window):
    d.press(d.find(window, "push button", RESTORE))
    program.answer(program.message_box("آيا ميخواهيد اطلاعات را بازيابي کنيد"))


def run(context):
    folder = context.folder
    database = main_database(folder)
    backup = context.backup
    kept = context.facts["kept"]
    not_a_database = os.path.join(folder, "Back", "notes.mdbB")
    with open(not_a_database, "w", encoding="utf-8") as notes:
        notes.write("not a database\n" * 200)

    program = Program(folder, "Korvelind", context.env)
    program.press("push button", "نمايش کد آزمودني")
    directory = program.window_with("table", None)[0]
    first_day.delete_in_directory(program, directory, kept[0])
    d.press(d.find(directory, "push button", "خروج"))
    before = digest(database)

    window = leaving.to_backup_window(program, leaving.leave(program, "button"))
    choose_restore_source(program, window, not_a_database)
    restore(program, window)
    # Whatever the refusal says, it is a box to confirm, and the program stays.
    refusal = program.window("the refusal", lambda w: d.role(w) in ("alert", "dialog"))
    refusal_text = [d.name(label) for label in d.find_all(refusal, "label") if d.name(label)]
    program.answer(refusal)
    program.no_window_with("label", refusal_text[0])
    d.check(program.running(), "a refused restore ended the program")
    d.check(digest(database) == before, "a refused restore changed the database")

    choose_restore_source(program, window, backup)
    restore(program, window)
    program.answer(program.message_box("بازيابي اطلاعات انجام شد"))
    leaving.ends_within(program, 2.0, "a finished restore ending the program")
    d.check(rows(database, "SELECT Code, FName FROM IDE") == [(kept[0], kept[1])],
            "the restored database holds %r" % rows(database, "SELECT Code, FName FROM IDE"))
    scores = rows(database, "SELECT eshgh FROM IDE")[0][0]
    d.check(int(scores) == context.facts["scores"]["eshgh"], "the scores did not come back")
