#include "ResultReports.h"

#include "AppContext.h"
#include "ReportNames.h"
#include "ResultReportRows.h"
#include "ReportPreview.h"
#include "ScoreProfile.h"
#include "ScoringLayouts.h"
#include "Store.h"

#include <QApplication>

namespace ResultReports {

namespace {
const QString header = QStringLiteral("Section4");
const QString detail = QStringLiteral("Section1");
const QString reportFooter = QStringLiteral("Section5");
} // namespace

Letterhead letterhead(Store& store)
{
    Letterhead letterhead;
    const Stored<ClinicSettings> settings = store.clinicSettings();
    if (!settings.failed()) {
        letterhead.read = true;
        letterhead.clinic = settings.value;
    }
    const Stored<QByteArray> logo = store.logo();
    if (!logo.failed() && !logo.value.isEmpty())
        letterhead.logo = QImage::fromData(logo.value);
    return letterhead;
}

Report::Document tableDocument(const QList<QVariantMap>& rows, const QString* name,
                               const QString& address, const QImage& logo)
{
    return tableDocument(std::make_shared<Report::ListRowSource>(rows), name, address, logo);
}

Report::Document tableDocument(std::shared_ptr<Report::RowSource> rows, const QString* name,
                               const QString& address, const QImage& logo)
{
    Report::Document document;
    document.layout = ScoringLayouts::DataRPrint();
    document.rows = std::move(rows);
    document.formatHook = ScoringLayouts::tableFormatHook();
    if (name)
        document.layout.setCaption(header, QStringLiteral("Label9"), *name);
    document.layout.setCaption(reportFooter, QStringLiteral("Label14"), address);
    if (!logo.isNull())
        document.layout.setPicture(header, QStringLiteral("Image4"), logo);
    return document;
}

Report::Document sheetDocument(const AppContext& context, const Sheet& sheet,
                               const Letterhead& letterhead)
{
    Report::Document document;
    document.layout = ScoringLayouts::DataR1(context.vendorHost(), context.shopHost());
    const Subject& subject = sheet.subject;
    // The sheet's "group" caption prints the subject's group.
    const QList<QPair<const char*, QString>> values = {
        {"Label15", subject.code},          {"Label16", subject.group},
        {"Label19", subject.age},           {"Label20", subject.sex},
        {"Label21", subject.maritalStatus}, {"Label22", subject.education},
        {"Label29", letterhead.clinic.address}};
    for (const auto& [label, text] : values)
        document.layout.setCaption(detail, QLatin1String(label), text);
    for (int i = 0; i < int(sheet.scores.sums.size()); ++i)
        document.layout.setCaption(detail, QStringLiteral("Label%1").arg(23 + i),
                                   sheet.scores.sums[i]);
    const QImage logo = letterhead.printedLogo();
    if (!logo.isNull())
        document.layout.setPicture(detail, QStringLiteral("Image4"), logo);
    // The profile under the sheet is drawn from the scores stored for the subject; one not
    // (validly) scored gets none, nor does any when the clinic has switched the chart off.
    if (letterhead.clinic.showChart && !subject.code.isEmpty()) {
        const Stored<Scores> stored = context.store().scores(subject.code);
        const auto scores = stored.failed()
                                ? std::nullopt
                                : ScoreProfile::storedScores(QStringList(stored.value.sums.begin(),
                                                                         stored.value.sums.end()));
        if (scores)
            ScoreProfile::addTo(document.layout.detail, *scores);
    }
    document.rows = std::make_shared<Report::ListRowSource>(QList<QVariantMap>{QVariantMap()});
    ReportNames::apply(document, ReportNames::sheet(subject.code, QDate::currentDate()));
    return document;
}

Report::Preview* show(Report::Document document, DesktopServices& services)
{
    auto* preview = new Report::Preview(std::move(document), &services);
    preview->show();
    preview->raise();
    return preview;
}

QList<Report::Preview*> openPreviews()
{
    QList<Report::Preview*> previews;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<Report::Preview*>(widget))
            if (preview->isVisible())
                previews << preview;
    return previews;
}

std::shared_ptr<Report::RowSource> tableRows(Store& store, const SubjectFilter& filter)
{
    return std::make_shared<StreamedTableRows>(store, filter);
}

Report::Document tableFor(const AppContext& context, const SubjectFilter& filter)
{
    Store& store = context.store();
    const Letterhead clinic = letterhead(store);
    std::shared_ptr<Report::RowSource> rows = tableRows(store, filter);
    if (!filter.all) {
        Report::Document document =
            tableDocument(rows, nullptr, clinic.clinic.address, QImage());
        ReportNames::apply(document, ReportNames::group(filter.value, QDate::currentDate()));
        return document;
    }
    Report::Document document =
        tableDocument(rows, &clinic.clinic.name, clinic.clinic.address, clinic.printedLogo());
    ReportNames::apply(document, ReportNames::allSubjects(QDate::currentDate()));
    return document;
}

QList<Report::Page> tablePages(const AppContext& context, const SubjectFilter& filter)
{
    const Report::Document document = tableFor(context, filter);
    return Report::Paginator::paginate(document);
}

void showTable(AppContext& context, QWidget* owner, const SubjectFilter& filter)
{
    Q_UNUSED(owner);
    show(tableFor(context, filter), context.services());
}

} // namespace ResultReports
