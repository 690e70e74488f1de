"""The update check and the updater against a local vendor site: an announcement that is not
newer leaves the program running; a newer one hands over to the updater and ends the program.
The updater refuses a setup program cut short and one changed on the way, whose signature does
not verify (no file, nothing started), and starts one that arrived whole and signed. The update window stays white and the About window's colours play in any
theme."""
import os
import time

import desktop as d
import journey_leaving as leaving
import windows
from program import Program
from vendor_site import VendorSite

UP_TO_DATE = "شما آخرين ورژن نرم افزار را داريد"
DOWNLOADED = "دانلود فايل با موفقيت به پايان رسيد"
SIGNATURE_INVALID = "امضای آن با کلید سازنده جور نیست"
# Palette entries the About window's first line cycles through (black and grey left out:
# other pictures hold them too).
ABOUT_COLOURS = {"#008000", "#800000", "#808000", "#00ff00", "#ff0000", "#ffff00"}


def setup_program(marker):
    script = "#!/bin/sh\necho started > '%s'\n" % marker
    # Padding after the script's end, so the download takes many chunks.
    return (script + "exit 0\n").encode() + b"#" * 300000 + b"\n"


def about_colours_play(program):
    program.press("push button", "درباره ما")
    about = program.window("the About window", lambda w: d.role(w) == "dialog")
    x, y, width, height = d.extents(about)
    seen = set()
    deadline = time.monotonic() + 8
    while len(seen & ABOUT_COLOURS) < 2 and time.monotonic() < deadline:
        seen |= set(windows.colours(x, y, width, height))
        time.sleep(0.35)
    d.check(len(seen & ABOUT_COLOURS) >= 2,
            "the About window's lines keep one colour: %s" % sorted(seen & ABOUT_COLOURS))
    d.press(d.find(about, "push button", "خروج"))
    leaving.main_window(program)


def check_for_update(program, site, version):
    site.version = version
    program.no_window_with("label", name_has=UP_TO_DATE)
    window, check = program.window_with("push button", "بررسي آپديت جديد")
    d.wait_for("the check button enabled", lambda: d.enabled(
        d.find(window, "push button", "بررسي آپديت جديد")))
    d.press(d.find(window, "push button", "بررسي آپديت جديد"))
    return window


def run(context):
    folder = context.folder
    setup = os.path.join(folder, "setup-Korvelind.exe")
    marker = os.path.join(context.work, "setup-started")
    site = VendorSite(setup_program(marker))
    env = dict(context.env, KORVELIND_VENDOR_HOST=site.host)
    try:
        program = Program(folder, "Korvelind", env)
        about_colours_play(program)
        program.press("push button", "بروز رساني")
        window = check_for_update(program, site, "2.2\n")
        x, y, width, height = d.extents(window)
        # The screen is read until the window has been painted white (or the deadline passes).
        d.wait_for("the update window painted white", lambda: windows.main_colour(
            x + 5, y + height - 12, width - 10, 8) == "#ffffff")
        program.answer(program.message_box(UP_TO_DATE))
        d.check(program.running(), "an announcement that is not newer ended the program")
        check_for_update(program, site, "2.3\nnotes\n")
        leaving.ends_within(program, 2.0, "the main program handing over to the updater")

        updater = Program.attach(folder, "Korvelindupdate", {program.pid})
        window, download = updater.window_with("push button", "دانلود")
        site.cut_short = True
        d.press(download)
        box = updater.window("the download error", lambda w: d.role(w) in ("alert", "dialog"))
        updater.answer(box)
        d.wait_for("the updater ready again",
                   lambda: d.find(window, "push button", "دانلود") is not None)
        d.check(not os.path.exists(setup), "a setup program cut short was left in the folder")
        d.check(not os.path.exists(marker), "something was started after a broken download")
        d.check(updater.running(), "the updater ended after a broken download")

        site.cut_short = False
        site.tampered = True
        d.press(d.find(window, "push button", "دانلود"))
        updater.answer(updater.message_box(SIGNATURE_INVALID))
        d.wait_for("the updater ready again",
                   lambda: d.find(window, "push button", "دانلود") is not None)
        d.check(not os.path.exists(setup), "a setup program that is not the vendor's was kept")
        d.check(not os.path.exists(marker), "a setup program that is not the vendor's was started")

        site.tampered = False
        d.press(d.find(window, "push button", "دانلود"))
        updater.answer(updater.message_box(DOWNLOADED))
        leaving.ends_within(updater, 2.0, "the updater ending after starting the setup")
        d.wait_for("the setup program started", lambda: os.path.exists(marker), timeout=10)
        with open(setup, "rb") as written:
            d.check(written.read() == site.setup_body, "the setup program differs from the site's")
    finally:
        site.close()
