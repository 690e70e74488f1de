"""A clinic's first day: an empty folder, two subjects registered, one tested with every item
answered through the screen reader's action, scored, its sheet saved as PDF; the directory
finds the other subject and deletes it; the program is left with a confirmation."""
import os
import re
import subprocess
import unicodedata

import desktop as d
import journey_leaving as leaving
from program import Program, main_database, rows

SUBJECTS = [
    # code, first name, last name, age, sex, marital status, education, group
    ("101", "سارا", "رضايي", "29", "زن", "مجرد", "ليسانس", "B"),
    ("102", "علي", "کريمي", "34", "مرد", "متأهل", "ديپلم", "C"),
]
SCORES = [  # field, items
    ("eshgh", [2, 3, 6, 11, 17, 18, 25, 26, 29]),
    ("tajrobeh", [4, 12, 19, 20, 21, 27]),
    ("eedealnegari", [5, 13, 14, 15, 22, 28]),
    ("motazad", [8, 16, 24, 31]),
    ("asanbini", [7, 23, 30]),
    ("khoshbavari", [1, 9, 10]),
]
OPTIONS = ["به شدت موافق", "خيلي موافق", "موافق", "متوسط", "مخالف", "خيلي مخالف",
           "به شدت مخالفم "]


def option_for(item):
    """The step chosen for an item (1 to 7), spread over the scale."""
    return (item * 3) % 7 + 1


def keyed(item):
    step = option_for(item)
    return step if item in (16, 24) else 8 - step


def expected_scores():
    return {field: sum(keyed(i) for i in items) for field, items in SCORES}


def choose(program, window, combo, entry):
    """Picks an entry of a list box with the mouse: a click opens the list, a click on the
    entry picks it."""
    leaving.focus_window_of(program, window)
    x, y = d.centre(combo)
    d.xdotool("mousemove", "--sync", x, y)
    d.xdotool("click", "1")
    item = d.wait_for("the list of " + d.name(combo), lambda: d.find(combo, "list item", entry))
    x, y = d.centre(item)
    d.xdotool("mousemove", "--sync", x, y)
    d.xdotool("click", "1")
    d.wait_for("the list of %s closed" % d.name(combo),
               lambda: d.find(combo, "list item", entry) is None)


def register(program, subject):
    code, first, last, age, sex, marital, education, group = subject
    program.press("push button", "ثبت نام آزمودني")
    window, code_box = program.window_with("text", " :کد")
    panel = window
    if d.text_of(code_box) != code:
        d.set_text(code_box, code)
    for caption, value in ((" :نام", first), (" :نام خانوادگي", last), (" :سن", age),
                           (" :تحصيلات", education)):
        d.set_text(d.find(panel, "text", caption), value)
    for caption, value in ((" :جنس", sex), (" :تاهل", marital), (" :گروه", group)):
        combo = d.wait_for("the list box " + caption, lambda: d.labelled(panel, caption))
        choose(program, panel, combo, value)
    d.press(d.find(panel, "push button", "ذخيره"))
    database = main_database(program.data)
    d.wait_for("subject %s stored" % code,
               lambda: rows(database, "SELECT count(*) FROM IDE WHERE Code=?", (code,))[0][0])


def enter_code(program, code):
    """Types a code into the input box the program shows and confirms it."""
    box = program.window("the code box", lambda w: d.role(w) == "dialog"
                         and d.find(w, "text") is not None)
    d.set_text(d.find(box, "text"), code)
    program.answer(box)


def take_test(program, code):
    program.press("push button", "اجراي تست")
    enter_code(program, code)
    window, start = program.window_with("push button", "شروع")
    # The label that carries the question's wording shows at opening, inside the window.
    first = rows(main_database(program.data), "SELECT QUs FROM QU WHERE ID='1'")[0][0]
    shown = [label for label in d.find_all(window, "label")
             if d.name(label) and fold(first).startswith(fold(d.name(label)).rstrip("…").strip())]
    wx, wy, ww, wh = d.extents(window)
    d.check(any(wx <= d.extents(label)[0] and d.extents(label)[0] + d.extents(label)[2]
                <= wx + ww for label in shown), "the question's label is not shown at opening")
    d.press(start)
    for item in range(1, 32):
        d.wait_for("item %d" % item,
                   lambda: d.find(window, None, str(item)) is not None)
        option = d.find(window, "radio button", OPTIONS[option_for(item) - 1])
        d.do_named_action(option, "Toggle")
        d.wait_for("option of item %d checked" % item, lambda: d.is_checked(option))
        if item < 31:
            d.press(d.find(window, "push button", "بعدي"))
    d.press(d.find(window, "push button", "ذخيره و خروج"))
    program.no_window_with("push button", "ذخيره و خروج")


def score_and_save_sheet(program, code, pdf):
    program.press("push button", "کليد گذاري")
    window, choose_button = program.window_with("push button", "انتخاب آزمودني")
    d.press(choose_button)
    enter_code(program, code)
    database = main_database(program.data)
    d.wait_for("the scores stored", lambda: rows(
        database, "SELECT eshgh FROM IDE WHERE Code=?", (code,))[0][0] not in (None, ""))
    d.press(d.find(window, "push button", "پرينت آزمودني انتخاب شده"))
    preview, pdf_button = program.window_with("push button", name_has="PDF")
    d.press(pdf_button)
    dialog = program.window("the save dialog", lambda w: d.role(w) == "dialog")
    d.set_text(leaving.file_name_box(dialog), pdf)
    program.answer(dialog)
    d.wait_for("the PDF written", lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 1000)
    leaving.focus_window_of(program, preview)
    d.xdotool("key", "alt+F4")
    program.no_window_with("push button", name_has="PDF")
    d.press(d.find(window, "push button", " خروج"))
    leaving.main_window(program)


CLINIC = ("کلينيک مهر", "تهران، خيابان آزادي")


def fold(text):
    """Text as compared: presentation forms undone (NFKC), direction marks dropped, Arabic
    and Persian forms of yeh and kaf taken as one."""
    text = unicodedata.normalize("NFKC", text)
    text = re.sub("[\u200e\u200f\u202a-\u202e\u2066-\u2069]", "", text)
    return text.replace("\u064a", "\u06cc").replace("\u0643", "\u06a9")


def pdf_text(pdf):
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True,
                          text=True, check=True).stdout
    return fold(text)


def name_the_clinic(program):
    program.press("push button", "تنظيمات")
    program.press("push button", " تعريف نام کلينيک")
    panel, save = program.window_with("push button", "ذخيره ")
    d.set_text(d.find(panel, "text", " :نام"), CLINIC[0])
    d.set_text(d.find(panel, "text", " :آدرس"), CLINIC[1])
    d.press(save)
    database = main_database(program.data)
    d.wait_for("the clinic's name stored",
               lambda: rows(database, "SELECT Name, Adress FROM Theme") == [CLINIC])


def find_and_delete(program, kept, deleted):
    program.press("push button", "نمايش کد آزمودني")
    window, grid = program.window_with("table", None)
    # Find: the first-name filter narrows the list to the subject to delete.
    first_name_filter = d.find_all(window, "combo box")[0]
    d.set_text(d.find(first_name_filter, "text") or first_name_filter, deleted[1])
    d.wait_for("the list narrowed to " + deleted[1], lambda: any(
        d.name(cell) == deleted[1] for cell in d.find_all(grid, "table cell")) and not any(
        d.name(cell) == kept[1] for cell in d.find_all(grid, "table cell")))
    delete_in_directory(program, window, deleted[0])
    d.press(d.find(window, "push button", "خروج"))
    leaving.main_window(program)


def delete_in_directory(program, window, code):
    """Deletes a subject by code in the open directory and confirms the question."""
    code_box = d.find(window, "text", "کد آزمودني را وارد کنيد")
    d.set_text(code_box, code)
    d.press(d.find(window, "push button", "حذف "))
    program.answer(program.message_box("آيا براي حذف کردن مطمئن هستيد؟"))
    database = main_database(program.data)
    d.wait_for("the subject deleted", lambda: rows(
        database, "SELECT count(*) FROM IDE WHERE Code=?", (code,))[0][0] == 0)
    # The notice of the deletion closes itself; the window is modal to it until then.
    program.no_window_with("label", "حذف با موفقيت انجام گرفت")


def run(context):
    pdf = os.path.join(context.work, "sheet.pdf")
    program = Program(context.folder, context.main_program, context.env, context.data)
    name_the_clinic(program)
    for subject in SUBJECTS:
        register(program, subject)
    take_test(program, SUBJECTS[0][0])
    score_and_save_sheet(program, SUBJECTS[0][0], pdf)
    find_and_delete(program, SUBJECTS[0], SUBJECTS[1])
    confirmation = leaving.leave(program, "button")
    leaving.click_picture(program, confirmation, leaving.CONFIRM)
    leaving.ends_within(program, 2.0, "leaving after the first day")

    database = main_database(context.data)
    code = SUBJECTS[0][0]
    subjects = rows(database, "SELECT Code, FName, LName, Sen, Jens, Taahol, Tahsil, \"Group\""
                              " FROM IDE")
    d.check(subjects == [SUBJECTS[0]], "IDE holds %r" % (subjects,))
    answers = rows(database, "SELECT * FROM Answer")
    d.check(len(answers) == 1, "Answer holds %d rows" % len(answers))
    columns = [c[1] for c in rows(database, "PRAGMA table_info(Answer)")]
    row = dict(zip((c.lower() for c in columns), answers[0]))
    for item in range(1, 32):
        d.check(str(row[str(item)]) == str(keyed(item)),
                "item %d stored %r, not %d" % (item, row[str(item)], keyed(item)))
    scores = expected_scores()
    stored = rows(database, "SELECT " + ", ".join(f for f, _ in SCORES) + " FROM IDE")[0]
    for (field, _), value in zip(SCORES, stored):
        d.check(int(value) == scores[field], "%s is %r, not %d" % (field, value, scores[field]))
    text = pdf_text(pdf)
    # The sheet shows the clinic's address, the subject's code and particulars (its caption
    # "group" stands beside the group) and the six scores.
    needed_texts = CLINIC[1].split("، ") + [code, SUBJECTS[0][3], SUBJECTS[0][7]]
    for needed in needed_texts + [str(v) for v in scores.values()]:
        d.check(fold(needed) in text, "the sheet lacks %r:\n%s" % (needed, text))
    context.facts["kept"] = SUBJECTS[0]
    context.facts["scores"] = scores
