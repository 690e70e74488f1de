"""A clinic's first day: an empty folder, a round logo stored, two subjects registered (one
with a long education), one tested with every item answered through the screen reader's
action, scored, its sheet and the table of all subjects saved as PDF (every word of the table
inside its column, the logo drawn round); the directory finds the other subject, writes the
list it shows to a CSV file and deletes it; the program is left with a confirmation. Made
under the desktop's usual creation mode, every file is its owner's alone."""
import os
import re
import subprocess
import unicodedata

import desktop as d
import journey_leaving as leaving
from program import Program, check_owner_only, databases, main_database, rows, shared_database

SUBJECTS = [
    # code, first name, last name, age, sex, marital status, education, group
    ("101", "سارا", "رضايي", "29", "زن", "مجرد", "کارشناسي ارشد روانشناسي باليني", "B"),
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


def open_registration(program):
    """Opens the registration panel; returns the window that shows it and its code box."""
    program.press("push button", "ثبت نام آزمودني")
    return program.window_with("text", " :کد")


def fill_registration(program, panel, subject, with_code=True):
    """Fills the panel in with a subject's particulars; its code too, unless the code the
    panel proposed is kept (with_code false)."""
    code, first, last, age, sex, marital, education, group = subject
    code_box = d.find(panel, "text", " :کد")
    if with_code and d.text_of(code_box) != code:
        d.set_text(code_box, code)
    for caption, value in ((" :نام", first), (" :نام خانوادگي", last), (" :سن", age),
                           (" :تحصيلات", education)):
        d.set_text(d.find(panel, "text", caption), value)
    for caption, value in ((" :جنس", sex), (" :تاهل", marital), (" :گروه", group)):
        combo = d.wait_for("the list box " + caption, lambda: d.labelled(panel, caption))
        choose(program, panel, combo, value)


def register(program, subject):
    code = subject[0]
    panel, _ = open_registration(program)
    fill_registration(program, panel, subject)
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


def start_test(program, code):
    """Opens the test window for a subject and starts the test; returns the window."""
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
    return window


def choose_answer(window, item):
    """Waits for the item on screen and chooses its step through the screen reader's action;
    returns the option chosen."""
    d.wait_for("item %d" % item, lambda: d.find(window, None, str(item)) is not None)
    option = d.find(window, "radio button", OPTIONS[option_for(item) - 1])
    d.do_named_action(option, "Toggle")
    d.wait_for("option of item %d checked" % item, lambda: d.is_checked(option))
    return option


def take_test(program, code):
    window = start_test(program, code)
    for item in range(1, 32):
        choose_answer(window, item)
        if item < 31:
            d.press(d.find(window, "push button", "بعدي"))
    d.press(d.find(window, "push button", "ذخيره و خروج"))
    program.no_window_with("push button", "ذخيره و خروج")


def score_and_save_sheet(program, code, pdf, table_pdf=None):
    """Scores a subject and saves its sheet as PDF; with table_pdf, the table of all subjects
    too."""
    program.press("push button", "کليد گذاري")
    window, choose_button = program.window_with("push button", "انتخاب آزمودني")
    d.press(choose_button)
    enter_code(program, code)
    database = main_database(program.data)
    d.wait_for("the scores stored", lambda: rows(
        database, "SELECT eshgh FROM IDE WHERE Code=?", (code,))[0][0] not in (None, ""))
    save_preview(program, d.find(window, "push button", "پرينت آزمودني انتخاب شده"), pdf)
    if table_pdf:
        save_preview(program, d.find(window, "push button", "پرينت کل  آزمودني ها "), table_pdf)
    d.press(d.find(window, "push button", " خروج"))
    leaving.main_window(program)


def save_preview(program, print_button, pdf):
    """Presses a print button and saves the report its preview shows as PDF."""
    d.press(print_button)
    preview, pdf_button = program.window_with("push button", name_has="PDF")
    d.press(pdf_button)
    dialog = program.window("the save dialog", lambda w: d.role(w) == "dialog")
    d.set_text(leaving.file_name_box(dialog), pdf)
    program.answer(dialog)
    d.wait_for("the PDF written", lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 1000)
    leaving.focus_window_of(program, preview)
    d.xdotool("key", "alt+F4")
    program.no_window_with("push button", name_has="PDF")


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


def export_list(program, window, path):
    """Writes the directory's list to a CSV file through the save dialog."""
    d.press(d.find(window, "push button", "خروجي CSV"))
    dialog = program.window("the save dialog", lambda w: d.role(w) == "dialog")
    d.set_text(leaving.file_name_box(dialog), path)
    program.answer(dialog)
    d.wait_for("the CSV written", lambda: os.path.exists(path) and os.path.getsize(path) > 0)
    program.no_window_with("label", name_has="CSV نوشته شد")


def store_round_logo(program, work):
    """Ticks the logo switch and stores a round logo through the logo tool."""
    import journey_logo
    picture = os.path.join(program.data, "round-logo.png")  # where the dialog opens
    subprocess.run(["convert", "-size", "240x240", "xc:none", "-fill", "#c81414", "-draw",
                    "circle 120,120 120,0", picture], check=True)
    program.press("push button", "تنظيمات")
    switch = program.control("check box", "آرم را نمايش مي دهد")
    if not d.is_checked(switch):
        d.press(switch)
    d.wait_for("the logo switch stored", lambda: rows(
        os.path.join(program.data, "DABSH.skn"), "SELECT check1 FROM Theme")[0][0]
        in (1, "1", -1, "-1", "true"))
    program.press("push button", "انتخاب آرم کلينيک")
    journey_logo.store_logo(program.folder, picture, program.pid)


# The table's column bounds in points from the page's left edge: the layout's bounds (twips,
# right to left) placed at the page's left margin; and where its detail rows begin (twips).
TABLE_LEFT = (11906 - 9513) / 2
TABLE_BOUNDS = [(TABLE_LEFT + b) / 20 for b in
                (9513, 8946, 8379, 7725, 7167, 6474, 5760, 4266, 3594, 2826, 2154, 1474, 768, 0)]
TABLE_ROWS_TOP = (720 + 1605 + 754) / 20
TABLE_ROW = 405 / 20


def table_words_stay_in_their_cells(pdf, rows_printed):
    """Every word of the table's rows, as pdftotext -bbox finds it, lies inside one column's
    bounds and one row's."""
    html = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"],
                          capture_output=True, text=True, check=True).stdout
    words = [(float(a), float(b), float(c), float(e), w) for a, b, c, e, w in re.findall(
        r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
        html)]
    bottom = TABLE_ROWS_TOP + rows_printed * TABLE_ROW
    in_rows = [w for w in words if TABLE_ROWS_TOP <= (w[1] + w[3]) / 2 <= bottom]
    d.check(len(in_rows) >= rows_printed * 10, "the table's rows hold %d words" % len(in_rows))
    columns = list(zip(TABLE_BOUNDS[1:], TABLE_BOUNDS[:-1]))
    for x0, y0, x1, y1, word in in_rows:
        row = int(((y0 + y1) / 2 - TABLE_ROWS_TOP) // TABLE_ROW)
        top = TABLE_ROWS_TOP + row * TABLE_ROW
        d.check(y0 >= top - 0.5 and y1 <= top + TABLE_ROW + 0.5,
                "%r (%.1f-%.1f) crosses its row (%.1f-%.1f)" % (word, y0, y1, top, top + TABLE_ROW))
        d.check(any(left - 0.5 <= x0 and x1 <= right + 0.5 for left, right in columns),
                "%r (%.1f-%.1f) crosses a column's bounds" % (word, x0, x1))


def logo_drawn_round(pdf):
    """The table's one picture, the logo, is drawn as wide as high for its pixels: equal
    horizontal and vertical resolution (pdfimages -list)."""
    listing = subprocess.run(["pdfimages", "-list", "-f", "1", "-l", "1", pdf],
                             capture_output=True, text=True, check=True).stdout.splitlines()
    images = [line.split() for line in listing[2:] if line.strip()]
    d.check(images, "the table carries no logo")
    for image in images:
        x_ppi, y_ppi = float(image[12]), float(image[13])
        d.check(abs(x_ppi - y_ppi) <= 0.01 * max(x_ppi, y_ppi),
                "the logo is drawn stretched: %s by %s pixels at %s x %s ppi"
                % (image[3], image[4], x_ppi, y_ppi))


def find_and_delete(program, kept, deleted, csv):
    program.press("push button", "نمايش کد آزمودني")
    window, grid = program.window_with("table", None)
    # Find: the first-name filter narrows the list to the subject to delete.
    first_name_filter = d.find_all(window, "combo box")[0]
    d.set_text(d.find(first_name_filter, "text") or first_name_filter, deleted[1])
    d.wait_for("the list narrowed to " + deleted[1], lambda: any(
        d.name(cell) == deleted[1] for cell in d.find_all(grid, "table cell")) and not any(
        d.name(cell) == kept[1] for cell in d.find_all(grid, "table cell")))
    export_list(program, window, csv)
    delete_in_directory(program, window, deleted[0])
    d.press(d.find(window, "push button", "خروج"))
    leaving.main_window(program)


def delete_in_directory(program, window, code):
    """Deletes a subject by code in the open directory and confirms the question."""
    code_box = d.find(window, "text", "کد آزمودني را وارد کنيد")
    d.set_text(code_box, code)
    d.press(d.find(window, "push button", "حذف "))
    question = program.message_box("آيا براي حذف کردن مطمئن هستيد؟")
    # The question names the subject it deletes.
    subject = rows(main_database(program.data), "SELECT FName, LName FROM IDE WHERE Code=?",
                   (code,))[0]
    d.check(any(all(fold(part) in fold(d.name(label) or "") for part in (code,) + tuple(subject))
                for label in d.find_all(question, "label")),
            "the delete question does not name subject %s" % code)
    program.answer(question)
    database = main_database(program.data)
    d.wait_for("the subject deleted", lambda: rows(
        database, "SELECT count(*) FROM IDE WHERE Code=?", (code,))[0][0] == 0)
    # The notice of the deletion closes itself; the window is modal to it until then.
    program.no_window_with("label", "حذف با موفقيت انجام گرفت")


def run(context):
    pdf = os.path.join(context.work, "sheet.pdf")
    csv = os.path.join(context.work, "subjects.csv")
    table_pdf = os.path.join(context.work, "table.pdf")
    program = Program(context.folder, context.main_program, context.env, context.data)
    name_the_clinic(program)
    store_round_logo(program, context.work)
    for subject in SUBJECTS:
        register(program, subject)
    take_test(program, SUBJECTS[0][0])
    score_and_save_sheet(program, SUBJECTS[0][0], pdf, table_pdf)
    table_words_stay_in_their_cells(table_pdf, len(SUBJECTS))
    logo_drawn_round(table_pdf)
    find_and_delete(program, SUBJECTS[0], SUBJECTS[1], csv)
    confirmation = leaving.leave(program, "button")
    leaving.click_picture(program, confirmation, leaving.CONFIRM)
    leaving.ends_within(program, 2.0, "leaving after the first day")

    database = main_database(context.data)
    code = SUBJECTS[0][0]
    subjects = rows(database, "SELECT Code, FName, LName, Sen, Jens, Taahol, Tahsil, \"Group\""
                              " FROM IDE")
    d.check(subjects == [SUBJECTS[0]], "IDE holds %r" % (subjects,))
    answers = rows(database, "SELECT %s FROM Answer" % ", ".join('"%d"' % i for i in range(1, 32)))
    d.check(len(answers) == 1, "Answer holds %d rows" % len(answers))
    for item, stored in zip(range(1, 32), answers[0]):
        d.check(str(stored) == str(keyed(item)),
                "item %d stored %r, not %d" % (item, stored, keyed(item)))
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
    with open(csv, encoding="utf-8-sig") as exported:
        listed = exported.read()
    d.check(SUBJECTS[1][2] in listed, "the CSV does not list the subject shown:\n" + listed)
    # Made under the desktop's creation mode, each is its owner's alone.
    made = [pdf, table_pdf, csv]
    if not shared_database():
        made += [os.path.dirname(database), *databases(context.data)]
    check_owner_only(*made)
    context.facts["kept"] = SUBJECTS[0]
    context.facts["scores"] = scores
