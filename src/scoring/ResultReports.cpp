/*
 * Builds the result table and the one-subject sheet as report documents and opens them in preview
 * windows. tableFor() chooses the header's contents by whether a filter is given and passes a
 * streamed row source to tableDocument(). sheetDocument() fills the sheet's value labels and, when
 * the stored scores are valid, adds the profile chart. Clinic settings come from the first record
 * of a table through firstRowField(). Each document is named through ReportNames before it is
 * shown or paginated.
 */
#include "ResultReports.h"
#include "Store.h"

#include "AppContext.h"
#include "RecordView.h"
#include "ReportNames.h"
#include "ResultReportRows.h"
#include "ReportPreview.h"
#include "ScoreProfile.h"
#include "Scoring.h"
#include "ScoringLayouts.h"

#include <QApplication>

namespace ResultReports {

namespace {
// Names of the layout sections whose captions and pictures are set below.
const QString header = QStringLiteral("Section4");
const QString detail = QStringLiteral("Section1");
const QString reportFooter = QStringLiteral("Section5");

// The field of the table's first record, or an invalid QVariant when the table cannot be opened or
// has no record; the callers' toString() then gives empty text.
QVariant firstRowField(const QString& file, const QString& table, const QString& field)
{
    RecordView view(file, table);
    if (!view.open() || !view.hasCurrent())
        return QVariant();
    return view.field(field);
}
} // namespace

Report::Document tableDocument(const QList<QVariantMap>& rows, const QString* name,
                               const QString& address, const QImage& logo)
{
    // Wraps ready rows in a list source, so both overloads build the same document.
    return tableDocument(std::make_shared<Report::ListRowSource>(rows), name, address, logo);
}

Report::Document tableDocument(std::shared_ptr<Report::RowSource> rows, const QString* name,
                               const QString& address, const QImage& logo)
{
    Report::Document document;
    document.layout = ScoringLayouts::DataRPrint();
    document.rows = std::move(rows);
    document.formatHook = ScoringLayouts::tableFormatHook();
    // Without a name, Label9 keeps the layout's own blank text.
    if (name)
        document.layout.setCaption(header, QStringLiteral("Label9"), *name);
    document.layout.setCaption(reportFooter, QStringLiteral("Label14"), address);
    if (!logo.isNull())
        document.layout.setPicture(header, QStringLiteral("Image4"), logo);
    return document;
}

Report::Document sheetDocument(const AppContext& context, const QHash<QString, QString>& values,
                               int sheetCount, const QImage& logo)
{
    Report::Document document;
    document.layout = ScoringLayouts::DataR1(context.vendorHost(), context.shopHost());
    // Each key is the name of a label in the sheet's detail band, for example Label15 for the
    // subject's code.
    for (auto it = values.begin(); it != values.end(); ++it)
        document.layout.setCaption(detail, it.key(), it.value());
    if (!logo.isNull())
        document.layout.setPicture(detail, QStringLiteral("Image4"), logo);
    // The profile under the sheet is drawn from the scores stored for the subject; one not
    // (validly) scored gets none, nor does any when the clinic has switched the chart off.
    const auto scores =
        ScoreProfile::storedScores(storedScores(context, values.value(QStringLiteral("Label15"))));
    // An unknown code gives an empty list of texts, which ScoreProfile::storedScores rejects by
    // its size, so no chart is added.
    if (scores && context.store().clinicSettings().value.showChart)
        ScoreProfile::addTo(document.layout.detail, *scores);
    // One empty row per sheet makes the detail band print sheetCount times; a negative count is
    // taken as 0.
    document.rows = std::make_shared<Report::ListRowSource>(
        QList<QVariantMap>(qMax(0, sheetCount), QVariantMap()));
    ReportNames::apply(document, ReportNames::sheet(values.value(QStringLiteral("Label15")),
                                                    QDate::currentDate()));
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

std::shared_ptr<Report::RowSource> tableRows(const AppContext& context, const QString& filterField,
                                             const QString& filterValue)
{
    return std::make_shared<StreamedTableRows>(context.mainDatabase(), filterField, filterValue);
}

Report::Document tableFor(const AppContext& context, const QString& filterField,
                          const QString& filterValue)
{
    std::shared_ptr<Report::RowSource> rows = tableRows(context, filterField, filterValue);
    // A filtered table is named after the filter's value as a group and gets neither the clinic's
    // name nor the logo.
    if (!filterField.isEmpty()) {
        Report::Document document = tableDocument(rows, nullptr, clinicAddress(context), QImage());
        ReportNames::apply(document, ReportNames::group(filterValue, QDate::currentDate()));
        return document;
    }
    const QString name = clinicName(context);
    // The logo is read only when the flag is set; otherwise a null image leaves the logo box
    // empty.
    Report::Document document = tableDocument(rows, &name, clinicAddress(context),
                                              logoFlag(context) ? storedLogo(context) : QImage());
    ReportNames::apply(document, ReportNames::allSubjects(QDate::currentDate()));
    return document;
}

QList<Report::Page> tablePages(const AppContext& context, const QString& filterField,
                               const QString& filterValue)
{
    const Report::Document document = tableFor(context, filterField, filterValue);
    // Paginating lays out the whole document, so every row is read from the store, one page at a
    // time.
    return Report::Paginator::paginate(document);
}

void showTable(AppContext& context, QWidget* owner, const QString& filterField,
               const QString& filterValue)
{
    Q_UNUSED(owner);
    show(tableFor(context, filterField, filterValue), context.services());
}

QString clinicName(const AppContext& context)
{
    return firstRowField(context.mainDatabase(), QStringLiteral("Theme"), QStringLiteral("Name"))
        .toString();
}

QString clinicAddress(const AppContext& context)
{
    return firstRowField(context.mainDatabase(), QStringLiteral("Theme"),
                         QStringLiteral("Adress"))
        .toString();
}

bool logoFlag(const AppContext& context)
{
    const QVariant value = firstRowField(context.settingsDatabase(), QStringLiteral("Theme"),
                                         QStringLiteral("check1"));
    const QString text = value.toString().trimmed();
    // Any trimmed text except empty, "0" or a case-insensitive "false" sets the flag, so "1",
    // "True" and "yes" all do.
    return !text.isEmpty() && text != QLatin1String("0")
           && text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

QStringList storedScores(const AppContext& context, const QString& code)
{
    RecordView view(context.mainDatabase(), QStringLiteral("IDE"));
    // An empty code returns an empty list before any filter is tried.
    if (code.isEmpty() || !view.open() || !view.setFilter(QStringLiteral("Code"), code)
        || !view.hasCurrent())
        return {};
    QStringList texts;
    // One text per subscale, read from the subscale's own field, so the list keeps the order of
    // subscales().
    for (const Scoring::Subscale& subscale : Scoring::subscales())
        texts << view.text(subscale.field);
    return texts;
}

QImage storedLogo(const AppContext& context)
{
    const QByteArray bytes = firstRowField(context.logoDatabase(), QStringLiteral("Test"),
                                           QStringLiteral("Establishment_Logo"))
                                 .toByteArray();
    // QImage::fromData gives a null image for bytes it cannot decode, so an unreadable logo leaves
    // the box empty.
    return bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
}

} // namespace ResultReports
