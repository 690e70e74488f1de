"""Two seats of a clinic on one shared database, each a Korvelind of its own with its own
configuration and data folders, side by side on one display:
- both propose the same code; the seat that saves second is told the code is taken, gets the
  next proposal and stores its subject under it (never a duplicate, never half a subject);
- the clinic's name, address and logo set on one seat are on the sheet the other prints; the
  theme chosen on one seat stays that seat's own;
- one seat scores a subject the other is still testing: the items not yet stored are listed;
- the server stops during a test: within 10 s the testing seat says so, the answer stays on
  screen and is stored when the operator tries again once the server is back;
- a subject deleted on one seat while the other tests it: the testing seat says so and
  nothing of the subject is left behind;
- a second Korvelind of a seat that runs one is refused, while the other seat runs on."""
import os
import subprocess
import time

import desktop as d
import journey_first_day as first_day
import journey_first_day_shared as shared
import journey_leaving as leaving
import journey_second_copy as second_copy
import shared_server
from program import Program, check_owner_only, rows, use_shared_database

# code, first name, last name, age, sex, marital status, education, group
FIRST = ("1", "مينا", "احمدي", "31", "زن", "متأهل", "کارشناسي", "A")
AT_RECEPTION = ("2", "رضا", "نوري", "27", "مرد", "مجرد", "ديپلم", "B")
IN_TESTING_ROOM = ("2", "ليلا", "صادقي", "25", "زن", "مجرد", "کارداني", "C")
THEME = 3
NOT_STORED = "پاسخ ها و مشخصات آزمودني ذخيره نشد"
SUBJECT_GONE = "اين آزمودني ديگر در پايگاه داده نيست"
MISSING = "شما به سوالات زير پاسخ نداده ايد"
CODE_TAKEN = "فردديگري با اين کد ثبت شده"


def start_seat(context, name, database, role):
    seat = shared.seat_context(context, name, database, role)
    # The seat's lock and own files live in its user's data folder: one per seat.
    seat.env["XDG_DATA_HOME"] = os.path.join(seat.work, "data")
    seat.program = Program(context.folder, context.main_program, seat.env, context.data)
    leaving.main_window(seat.program)
    return seat


def seat_theme(seat):
    path = os.path.join(seat.env["XDG_CONFIG_HOME"], "Korvelind", "seat.conf")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as conf:
        for line in conf:
            if line.startswith("theme="):
                return int(line.split("=", 1)[1])
    return None


def same_proposal_on_both_seats(reception, testing):
    """Both panels propose code 2; the reception stores it first, the testing room is told
    and stores its subject under the next code."""
    first_day.register(reception.program, FIRST)
    panels = []
    for seat, subject in ((reception, AT_RECEPTION), (testing, IN_TESTING_ROOM)):
        panel, code_box = first_day.open_registration(seat.program)
        d.check(d.text_of(code_box) == "2", "the panel proposes %r" % d.text_of(code_box))
        first_day.fill_registration(seat.program, panel, subject, with_code=False)
        panels.append((panel, code_box))
    d.press(d.find(panels[0][0], "push button", "ذخيره"))
    d.wait_for("code 2 stored", lambda: rows(None, "SELECT FName FROM IDE WHERE Code='2'")
               == [(AT_RECEPTION[1],)])
    panel, code_box = panels[1]
    d.press(d.find(panel, "push button", "ذخيره"))
    d.wait_for("the next proposal after the refusal", lambda: d.text_of(code_box) == "3")
    d.check(d.find(panel, "text", " :نام") is not None
            and d.text_of(d.find(panel, "text", " :نام")) == IN_TESTING_ROOM[1],
            "the refused panel lost what was entered")
    testing.program.no_window_with("label", CODE_TAKEN)
    d.press(d.find(panel, "push button", "ذخيره"))
    d.wait_for("code 3 stored", lambda: rows(None, "SELECT FName FROM IDE WHERE Code='3'")
               == [(IN_TESTING_ROOM[1],)])
    subjects = rows(None, "SELECT Code FROM IDE ORDER BY Code")
    answers = rows(None, "SELECT Code FROM Answer ORDER BY Code")
    d.check(subjects == answers == [("1",), ("2",), ("3",)],
            "subjects %r, answer rows %r" % (subjects, answers))


def choose_theme(seat):
    program = seat.program
    program.press("push button", "تنظيمات")
    program.press("push button", "تغيير تم برنامه")
    program.press("push button", "تم شماره %d" % THEME)
    confirmation = program.window_with("label", "تغييرات با موفقيت به پايان رسيد")[0]
    pictures = [p for p in d.find_all(confirmation, "image") if d.name(p)]
    d.check(pictures, "no confirm picture")
    leaving.click_picture(program, confirmation, d.name(pictures[0]))
    leaving.main_window(program)
    d.wait_for("the theme kept in the seat's settings", lambda: seat_theme(seat) == THEME)


def sheet_shows_clinic(pdf):
    """The sheet carries the clinic's address and its round logo (the 240 by 240 picture)."""
    text = first_day.pdf_text(pdf)
    for needed in first_day.CLINIC[1].split("، "):
        d.check(first_day.fold(needed) in text, "the sheet lacks %r:\n%s" % (needed, text))
    listing = subprocess.run(["pdfimages", "-list", pdf], capture_output=True, text=True,
                             check=True).stdout.splitlines()[2:]
    sizes = [tuple(line.split()[3:5]) for line in listing if line.strip()]
    d.check(("240", "240") in sizes, "the sheet carries no logo: pictures %r" % sizes)


def missing_items_while_testing(reception, testing):
    """The testing room stores items 1 to 3 of subject 3; the reception scores it meanwhile
    and is shown the items still missing. Returns the test window, at item 4."""
    window = first_day.start_test(testing.program, "3")
    for item in (1, 2, 3):
        first_day.choose_answer(window, item)
        d.press(d.find(window, "push button", "بعدي"))
    def stored():
        return rows(None, 'SELECT "1", "2", "3", "4" FROM Answer WHERE Code=?', ("3",))[0]
    d.wait_for("items 1 to 3 stored", lambda: None not in stored()[:3])
    d.check(stored()[3] is None, "item 4 stored before it was chosen")
    program = reception.program
    program.press("push button", "کليد گذاري")
    scoring, choose_button = program.window_with("push button", "انتخاب آزمودني")
    d.press(choose_button)
    first_day.enter_code(program, "3")
    box = program.message_box(MISSING)
    listed = " ".join(d.name(label) or "" for label in d.find_all(box, "label"))
    numbers = set(listed.split())
    d.check({"4", "31"} <= numbers and not {"1", "2", "3"} & numbers,
            "the missing items listed: %r" % listed)
    program.answer(box)
    d.press(d.find(scoring, "push button", " خروج"))
    leaving.main_window(program)
    return window


def server_stops_during_test(testing, window):
    """Item 4 is chosen; the server stops; Next says so within 10 s and stays on item 4; once
    the server is back, Next stores it."""
    server = shared_server.server()
    option = first_day.choose_answer(window, 4)
    server.pause()
    try:
        pressed = time.monotonic()
        d.press(d.find(window, "push button", "بعدي"))
        box = testing.program.message_box(NOT_STORED, timeout=15)
        took = time.monotonic() - pressed
        d.check(took <= 10, "the stopped server was reported after %.1f s" % took)
        testing.program.answer(box)
    finally:
        server.resume()
    d.check(d.is_checked(option) and d.find(window, None, "4") is not None,
            "the answer not stored left the screen")
    d.press(d.find(window, "push button", "بعدي"))
    wanted = str(first_day.keyed(4))
    d.wait_for("item 4 stored once the server is back", lambda: str(rows(
        None, 'SELECT "4" FROM Answer WHERE Code=?', ("3",))[0][0]) == wanted)


def deleted_while_testing(reception, testing, window):
    program = reception.program
    program.press("push button", "نمايش کد آزمودني")
    directory, _ = program.window_with("table", None)
    first_day.delete_in_directory(program, directory, "3")
    d.press(d.find(directory, "push button", "خروج"))
    leaving.main_window(program)

    first_day.choose_answer(window, 5)
    d.press(d.find(window, "push button", "بعدي"))
    testing.program.answer(testing.program.message_box(SUBJECT_GONE))
    d.press(d.find(window, "push button", "ذخيره و خروج"))
    testing.program.answer(testing.program.message_box(SUBJECT_GONE))
    testing.program.no_window_with("push button", "ذخيره و خروج")
    left = rows(None, "SELECT count(*) FROM IDE WHERE Code='3'")[0][0] + rows(
        None, "SELECT count(*) FROM Answer WHERE Code='3'")[0][0]
    d.check(left == 0, "subject 3 left %d rows behind" % left)


def backed_up_on_the_way_out(seat):
    """The reception leaves with a backup: the server's subjects in the standard database
    file, which a PC's files would restore."""
    target = os.path.join(seat.work, "clinic.mdbB")
    window = leaving.to_backup_window(seat.program, leaving.leave(seat.program, "button"))
    leaving.make_backup(seat.program, window, target)
    leaving.ends_within(seat.program, 2.0, "a finished backup ending the seat's program")
    check_owner_only(target)
    use_shared_database(None)
    backed_up = rows(target, "SELECT Code, FName FROM IDE ORDER BY Code")
    d.check(backed_up == [("1", FIRST[1]), ("2", AT_RECEPTION[1])],
            "the backup holds %r" % (backed_up,))


def run(context):
    database = shared.clinic_database(context, "two_seats")
    use_shared_database(shared_server.server().admin_uri(database))
    try:
        reception = start_seat(context, "reception", database, "reception")
        testing = start_seat(context, "testing-room", database, "testing_room")
        # One Korvelind per seat, not one per database: the seat's own lock refuses a second.
        second_copy.refused(context.folder, reception)
        same_proposal_on_both_seats(reception, testing)

        first_day.name_the_clinic(reception.program)
        first_day.store_round_logo(reception.program, reception.work)
        choose_theme(reception)
        first_day.take_test(testing.program, "1")
        pdf = os.path.join(testing.work, "sheet.pdf")
        first_day.score_and_save_sheet(testing.program, "1", pdf)
        sheet_shows_clinic(pdf)
        d.check(seat_theme(testing) in (None, 1), "the other seat's theme changed too")
        d.check(rows(None, "SELECT TH FROM Theme")[0][0] in ("1", 1),
                "a seat's theme went into the shared database")

        window = missing_items_while_testing(reception, testing)
        server_stops_during_test(testing, window)
        deleted_while_testing(reception, testing, window)

        leaving.click_picture(testing.program, leaving.leave(testing.program, "button"),
                              leaving.CONFIRM)
        leaving.ends_within(testing.program, 2.0, "leaving a seat")
        backed_up_on_the_way_out(reception)
    finally:
        use_shared_database(None)
