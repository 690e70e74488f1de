// Start-up to the first painted main window, against a bare Qt window of the same size, each
// started as a fresh process in the same run. Goal: the main window within 1.5 times the bare one.
//
//   bench_startup [runs]            runs both children alternately and prints the ratio
//   bench_startup --child main DIR  (internal) starts the main window in program folder DIR
//   bench_startup --child bare      (internal) shows a bare window of the same size
#include "AppContext.h"
#include "DatabaseFiles.h"
#include "Frm1.h"
#include "PersianFonts.h"
#include "QtDesktopServices.h"
#include "Twips.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Ends the process at the first paint of the watched window.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            std::printf("painted\n");
            std::fflush(stdout);
            std::_Exit(0); // the measurement ends here; nothing to tidy up
        }
        return false;
    }
};

int child(int argc, char* argv[], const QString& kind, const QString& folder)
{
    if (kind != QLatin1String("bare"))
        PersianFonts::useProgramFontSet(argv[0]);
    QApplication app(argc, argv);
    FirstPaint watcher;
    app.installEventFilter(&watcher);
    if (kind == QLatin1String("bare")) {
        QWidget window;
        window.setFixedSize(Twips::toPixels(10035), Twips::toPixels(8160));
        window.show();
        return app.exec();
    }
    QApplication::setLayoutDirection(Qt::RightToLeft);
    PersianFonts::install();
    QtDesktopServices services;
    QDir::setCurrent(folder);
    AppContext context(services, folder);
    if (!DatabaseFiles::prepare(context).isEmpty())
        return 2;
    context.setMainWindowFactory([&context] { Frm1::showNew(context); });
    context.showMainWindow();
    return app.exec();
}

double runOnce(const QString& self, const QStringList& arguments)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(self, arguments);
    process.waitForFinished(30000);
    const double ms = clock.nsecsElapsed() / 1e6;
    return process.readAllStandardOutput().contains("painted") ? ms : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 3 && QByteArray(argv[1]) == "--child")
        return child(argc, argv, QString::fromLocal8Bit(argv[2]),
                     argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 11;
    QTemporaryDir folder; // a program folder whose databases exist, as on every later start
    const QString self = QCoreApplication::applicationFilePath();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    runOnce(self, {"--child", "main", folder.path()}); // first start creates the databases
    std::vector<double> main, bare;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(runOnce(self, {"--child", "bare"}));
        main.push_back(runOnce(self, {"--child", "main", folder.path()}));
    }
    if (*std::min_element(main.begin(), main.end()) < 0
        || *std::min_element(bare.begin(), bare.end()) < 0) {
        std::printf("a child did not paint\n");
        return 1;
    }
    const double ratio = median(main) / median(bare);
    std::printf("bare window   median %.1f ms\nmain window   median %.1f ms\nratio %.2f (goal <= 1.50) %s\n",
                median(bare), median(main), ratio, ratio <= 1.5 ? "MET" : "NOT MET");
    return 0;
}
