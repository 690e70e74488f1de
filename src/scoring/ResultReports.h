#pragma once

#include "ReportLayout.h"
#include "ReportPages.h"
#include "StoreValues.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

class AppContext;
class DesktopServices;
class Store;
class QWidget;
namespace Report {
class Preview;
}

// The printed results: the table of subjects and the one-subject sheet.
namespace ResultReports {

// What every report prints of the clinic: its name, address and switches, and its logo.
struct Letterhead
{
    bool read = false; // false: the settings could not be read and print empty
    ClinicSettings clinic;
    QImage logo; // the stored logo; null when none is stored or it is unreadable

    // The logo a report prints: none while the clinic's logo switch is off.
    QImage printedLogo() const { return clinic.showLogo ? logo : QImage(); }
};
// Read from the store now. A report goes on with what can be read: settings or a logo that
// cannot be read print empty.
Letterhead letterhead(Store& store);

// The table of the given rows (ScoringLayouts::TableField). The clinic's name goes into the
// header only when given (the group table leaves the header's stored blank); a null logo
// leaves the logo box empty.
Report::Document tableDocument(const QList<QVariantMap>& rows, const QString* clinicName,
                               const QString& clinicAddress, const QImage& logo);
Report::Document tableDocument(std::shared_ptr<Report::RowSource> rows, const QString* clinicName,
                               const QString& clinicAddress, const QImage& logo);

// What one sheet prints: the subject's particulars (code, group, age, sex, marital status,
// education) and six scores as the scoring window shows them.
struct Sheet
{
    Subject subject;
    Scores scores;
};
// The sheet with the clinic's address and printed logo. Under it, unless the clinic has
// switched the chart off, the score profile of the subject drawn from the scores stored for
// its code.
Report::Document sheetDocument(const AppContext& context, const Sheet& sheet,
                               const Letterhead& letterhead);

// Shows a report in a non-modal preview window of its own that deletes itself when closed.
Report::Preview* show(Report::Document document, DesktopServices& services);
// The preview windows now open.
QList<Report::Preview*> openPreviews();

// The subjects under the filter, in stored order, read a page at a time while the table is
// laid out.
std::shared_ptr<Report::RowSource> tableRows(Store& store, const SubjectFilter& filter);
// The table as it is printed for a filter: for every subject the table with the clinic's
// name, address and, when the logo switch is on, the logo; for a narrower filter the table
// of those subjects with the clinic's address only.
Report::Document tableFor(const AppContext& context, const SubjectFilter& filter);
QList<Report::Page> tablePages(const AppContext& context, const SubjectFilter& filter);

// The result table of the subjects under the filter, shown for printing.
void showTable(AppContext& context, QWidget* owner, const SubjectFilter& filter);

} // namespace ResultReports
