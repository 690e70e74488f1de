"""The logo tool, started from the settings while the main program runs, stores a picture;
the next sheet printed by the main program carries it."""
import os
import subprocess

import desktop as d
import journey_first_day as first_day
import journey_leaving as leaving
import windows
from program import Program, check_owner_only, rows

LOGO_COLOUR = (255, 0, 255)


def make_picture(path):
    subprocess.run(["convert", "-size", "120x80", "xc:#ff00ff", path], check=True)


def logo_pixels(pdf, work):
    """How many pixels of the first page, rendered, have the logo's colour."""
    prefix = os.path.join(work, "page")
    subprocess.run(["pdftoppm", "-r", "40", "-f", "1", "-l", "1", pdf, prefix], check=True)
    page = [f for f in os.listdir(work) if f.startswith("page") and f.endswith(".ppm")][0]
    with open(os.path.join(work, page), "rb") as image:
        data = image.read()
    # P6 header: magic, width, height, maximum, each ended by white space.
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    pixels = data[position + 1:]
    os.remove(os.path.join(work, page))
    return sum(1 for i in range(0, len(pixels) - 2, 3)
               if all(abs(pixels[i + k] - LOGO_COLOUR[k]) < 40 for k in range(3)))


def store_logo(folder, picture, main_pid):
    tool = Program.attach(folder, "Emblavor", {main_pid})
    window, choose = tool.window_with("push button", "انتخاب آرم")
    d.check(windows.caption(windows.x_window_of(tool, window)).strip() == "",
            "the logo tool's window has a caption")
    d.press(choose)
    dialog = tool.window("the open dialog", lambda w: d.role(w) == "dialog")
    d.wait_for("the dialog listing the picture",
               lambda: d.find(dialog, None, os.path.basename(picture)) is not None)
    d.set_text(leaving.file_name_box(dialog), picture)
    tool.answer(dialog)
    d.wait_for("the dialog closed", lambda: all(d.role(w) != "dialog" for w in d.windows(tool.app)))
    d.press(d.find(window, "push button", "ذخيره"))
    tool.answer(tool.message_box("آرم با موفقيت ذخيره شد"))
    d.press(d.find(window, "push button", "خروج"))
    tool.wait_end(5, "the logo tool to end")


def run(context):
    folder = context.folder
    picture = os.path.join(folder, "logo.jpg")  # where the dialog opens: the program folder
    make_picture(picture)
    pdf = os.path.join(context.work, "sheet-with-logo.pdf")
    code = context.facts["kept"][0]

    program = Program(folder, "Korvelind", context.env)
    program.press("push button", "تنظيمات")
    switch = program.control("check box", "آرم را نمايش مي دهد")
    if not d.is_checked(switch):
        d.press(switch)
    d.wait_for("the logo switch stored", lambda: rows(
        os.path.join(folder, "DABSH.skn"), "SELECT check1 FROM Theme")[0][0] in (1, "1", -1, "-1", "true"))
    program.press("push button", "انتخاب آرم کلينيک")
    store_logo(folder, picture, program.pid)
    with open(picture, "rb") as chosen:
        stored = rows(os.path.join(folder, "Sample.mdb"), "SELECT Establishment_Logo FROM Test")
        d.check(len(stored) == 1 and bytes(stored[0][0]) == chosen.read(),
                "the logo database does not hold the picture byte for byte")

    d.check(program.running(), "the main program ended while the logo tool ran")
    first_day.score_and_save_sheet(program, code, pdf)
    d.check(logo_pixels(pdf, context.work) > 20, "the sheet does not carry the logo")
    check_owner_only(pdf)
    leaving.click_picture(program, leaving.leave(program, "button"), leaving.CONFIRM)
    leaving.ends_within(program, 2.0, "leaving after printing with the logo")
