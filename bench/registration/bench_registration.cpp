// The next-code proposal and a whole registration must cost the same whatever the number of
// subjects already stored: 100,000 against 100, measured in one run, goal a ratio of at most 2.
#include "AppContext.h"
#include "Database.h"
#include "DatabaseFiles.h"
#include "Frm1.h"
#include "Median.h"
#include "PersianFonts.h"
#include "RegistrationPanel.h"
#include "ScriptedDesktopServices.h"
#include "Store.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A prepared program folder holding `subjects` rows that differ only in their code, each IDE row
// with an Answer row holding just that code.
struct Folder
{
    // context is initialised from services and dir, which are declared before it and so are
    // already built.
    explicit Folder(int subjects)
        : context(services, dir.path())
    {
        // qFatal stops the run, since timings on an unprepared folder would measure nothing
        // useful.
        if (!DatabaseFiles::prepare(context).isEmpty())
            qFatal("cannot prepare %s", qPrintable(dir.path()));
        QSqlDatabase db = Database::connection(context.mainDatabase());
        db.transaction();
        QSqlQuery ide(db);
        ide.prepare("INSERT INTO IDE (Code, FName, LName, Sen, Jens, Taahol, Tahsil, Date, Time, "
                    "\"Group\") VALUES (?, 'First', 'Last', '30', 'M', 'S', 'BA', '1403/01/01', "
                    "'10:00:00', 'A')");
        QSqlQuery answer(db);
        answer.prepare("INSERT INTO Answer (Code) VALUES (?)");
        // Codes run from 1 to `subjects`, so the large folder's highest code is 100000.
        for (int code = 1; code <= subjects; ++code) {
            ide.addBindValue(QString::number(code));
            ide.exec();
            answer.addBindValue(QString::number(code));
            answer.exec();
        }
        db.commit();
    }
    QTemporaryDir dir;
    ScriptedDesktopServices services;
    AppContext context;
};

// Times each call to proposeNextCode in microseconds (nanoseconds / 1e3) and returns the median.
double proposeMicroseconds(Folder& folder, int repetitions)
{
    Store& store = folder.context.store();
    std::vector<double> times;
    QString proposal;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer clock;
        clock.start();
        proposal = store.proposeNextCode().value;
        times.push_back(clock.nsecsElapsed() / 1e3);
    }
    // Only the last proposal is checked; an empty one stops the run.
    if (proposal.isEmpty())
        qFatal("no proposal");
    return median(times);
}

double registerMicroseconds(Folder& folder, int repetitions)
{
    // A fresh main window for each call; formLoad runs before show, and the window is destroyed on
    // return.
    auto main = std::make_unique<Frm1>(folder.context);
    main->formLoad();
    main->show();
    RegistrationPanel& panel = *main->Frame10;
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer clock;
        clock.start();
        main->Command1->click();
        panel.Text6->setText(QStringLiteral("First"));
        panel.Text4->setText(QStringLiteral("Last"));
        panel.Text5->setText(QStringLiteral("30"));
        panel.Text7->setText(QStringLiteral("BA"));
        panel.Combo1->setCurrentIndex(0);
        panel.Combo2->setCurrentIndex(0);
        panel.Combo3->setCurrentIndex(0);
        panel.Command8->click();
        times.push_back(clock.nsecsElapsed() / 1e3);
        // Checked after the clock is read, so the check is not timed; a panel still visible or any
        // notice counts as a failed registration.
        if (panel.isVisible() || !folder.services.noticeTexts().isEmpty())
            qFatal("registration %d was not stored", i);
    }
    return median(times);
}

void report(const char* what, double small, double large)
{
    std::printf("%-22s 100 stored: %9.1f us   100000 stored: %9.1f us   ratio %.2f (goal <= 2)\n",
                what, small, large, large / small);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PersianFonts::install();
    // At least 5 repetitions, 101 by default; registrations use half, rounded down, so 101 gives
    // 50.
    const int repetitions = argc > 1 ? std::max(5, atoi(argv[1])) : 101;

    // Both folders are built before any timing, so the comparison is within one run.
    Folder small(100);
    Folder large(100000);
    // Warm both files once so that neither pays for the first read from disk.
    proposeMicroseconds(small, 3);
    proposeMicroseconds(large, 3);
    // The ratio is large over small: 150 us against 100 us gives 1.50, within the goal.
    report("next subject code", proposeMicroseconds(small, repetitions),
           proposeMicroseconds(large, repetitions));
    // Each registration stores a subject, so each folder grows by repetitions / 2 during its
    // measurement.
    const double smallRegistration = registerMicroseconds(small, repetitions / 2);
    const double largeRegistration = registerMicroseconds(large, repetitions / 2);
    report("full registration", smallRegistration, largeRegistration);
    Database::close(small.context.mainDatabase());
    Database::close(large.context.mainDatabase());
    return 0;
}
