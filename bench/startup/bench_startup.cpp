// Start-up as the user sees it: the real Korvelind executable, started in a program folder
// whose databases exist (as on every start after the first), timed to its first full frame
// on an X display, against the floor: a separate minimal Qt Widgets program showing one
// window of the same size. Both are fresh processes on the same private Xvfb, interleaved.
// Goal: the main window within 1.3 times the floor (medians). A third program, interleaved
// with the two, shows only the main window's captions in the program's fonts: what drawing
// the texts costs by itself (a reference, not a floor).
//
//   bench_startup [runs] [another-Korvelind]
//
// runs defaults to 15 of each. Another Korvelind executable (an earlier build, say) is copied
// into the same program folder and run interleaved with the others, to compare two builds
// within one run.
#include "FirstFrame.h"
#include "ProgramCopy.h"
#include "Median.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    QTemporaryDir folder;
    if (!copyProgram(QStringLiteral(KORVELIND_PROGRAM_DIR), folder.path())) {
        std::fprintf(stderr, "cannot copy Korvelind from %s\n", KORVELIND_PROGRAM_DIR);
        return 1;
    }
    const std::string korvelind = QDir(folder.path()).filePath("Korvelind").toStdString();
    const std::string floorProgram = BENCH_STARTUP_FLOOR;
    const std::string textsProgram = BENCH_STARTUP_TEXTS;
    const std::vector<std::string> fontSet{QDir(folder.path()).filePath("fonts.conf").toStdString()};
    const std::string where = folder.path().toStdString();
    std::string another;
    if (argc > 2) {
        const QString copy = QDir(folder.path()).filePath(QStringLiteral("Korvelind-another"));
        if (!QFile::copy(QString::fromLocal8Bit(argv[2]), copy)
            || !QFile::setPermissions(copy, QFileDevice::ExeOwner | QFileDevice::ReadOwner)) {
            std::fprintf(stderr, "cannot copy %s\n", argv[2]);
            return 1;
        }
        another = copy.toStdString();
    }
    // A killed program leaves its lock behind; a user's next start finds none.
    const QString lock = QDir(folder.path()).filePath(QStringLiteral("Korvelind.lock"));

    FirstFrame display;
    if (!display.ready()) {
        std::fprintf(stderr, "%s\n", display.error().c_str());
        return 1;
    }
    // First starts: Korvelind creates its databases; both programs' files reach the cache.
    for (int warm = 0; warm < 2; ++warm) {
        display.run(floorProgram, {}, where);
        display.run(textsProgram, fontSet, where);
        display.run(korvelind, {}, where);
        QFile::remove(lock);
    }
    std::vector<double> ours, floor, texts, theirs;
    for (int i = 0; i < runs; ++i) {
        floor.push_back(display.run(floorProgram, {}, where));
        texts.push_back(display.run(textsProgram, fontSet, where));
        ours.push_back(display.run(korvelind, {}, where));
        QFile::remove(lock);
        if (!another.empty()) {
            theirs.push_back(display.run(another, {}, where));
            QFile::remove(lock);
        }
    }
    if (!another.empty()) {
        std::printf("another build: median %.1f ms, %.3f times this build's\n", median(theirs),
                    median(theirs) / median(ours));
        if (*std::min_element(theirs.begin(), theirs.end()) < 0)
            std::printf("another build showed no full frame in some runs\n");
    }
    for (const std::vector<double>* times : {&ours, &floor, &texts})
        if (*std::min_element(times->begin(), times->end()) < 0) {
            std::printf("a program showed no full frame\n");
            return 1;
        }
    const auto show = [](const char* what, const std::vector<double>& times) {
        std::printf("%-34s median %6.1f ms  (min %6.1f)\n", what, median(times),
                    *std::min_element(times.begin(), times.end()));
    };
    show("floor (minimal Qt window)", floor);
    show("reference (the captions alone)", texts);
    show("Korvelind main window", ours);
    const double ratio = median(ours) / median(floor);
    std::printf("captions alone / floor %.2f; Korvelind / captions alone %.2f\n",
                median(texts) / median(floor), median(ours) / median(texts));
    std::printf("ratio %.2f (goal <= 1.30) %s, %d runs each, interleaved\n", ratio,
                ratio <= 1.3 ? "MET" : "NOT MET", runs);
    return 0;
}
