"""A later run brings the backup back: a subject deleted since is there again, and the data it
replaced is kept as a dated safety copy beside the backups, where the question said it would
go. A file that is no database is refused and the database stays as it was."""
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


SAFETY_COPY = "پيش از بازيابي "
QUESTION = "آيا ميخواهيد اطلاعات را بازيابي کنيد"


def restore(program, window):
    """Asks for the restore and says Yes; returns the text of the question."""
    d.press(d.find(window, "push button", RESTORE))
    question = program.message_box(QUESTION)
    text = "\n".join(d.name(label) for label in d.find_all(question, "label") if d.name(label))
    program.answer(question)
    program.no_window_with("label", name_has=QUESTION)
    return text


def safety_copies(folder):
    back = os.path.join(folder, "Back")
    return sorted(os.path.join(back, f) for f in os.listdir(back) if f.startswith(SAFETY_COPY))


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

    d.check(safety_copies(folder) == [], "a refused restore kept a safety copy")

    choose_restore_source(program, window, backup)
    question = restore(program, window)
    program.answer(program.message_box("بازيابي اطلاعات انجام شد"))
    leaving.ends_within(program, 2.0, "a finished restore ending the program")
    d.check(rows(database, "SELECT Code, FName FROM IDE") == [(kept[0], kept[1])],
            "the restored database holds %r" % rows(database, "SELECT Code, FName FROM IDE"))
    scores = rows(database, "SELECT eshgh FROM IDE")[0][0]
    d.check(int(scores) == context.facts["scores"]["eshgh"], "the scores did not come back")
    # The data the restore replaced is in the safety copy the question named, whole.
    kept_copies = safety_copies(folder)
    d.check(len(kept_copies) == 1, "safety copies: %r" % kept_copies)
    d.check(kept_copies[0] in question, "the question did not name %s:\n%s"
            % (kept_copies[0], question))
    d.check(kept_copies[0].endswith(".mdbB"), "the safety copy is not named like a backup")
    d.check(digest(kept_copies[0]) == before, "the safety copy differs from the replaced data")
    d.check(rows(kept_copies[0], "SELECT Code FROM IDE WHERE Code=?", (kept[0],)) == [],
            "the safety copy holds the subject deleted before the restore")
