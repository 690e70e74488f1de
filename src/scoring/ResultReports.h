#pragma once

#include "ReportLayout.h"
#include "ReportPages.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class AppContext;
class DesktopServices;
class QWidget;
namespace Report {
class Preview;
}

// The printed results: the table of subjects and the one-subject sheet.
namespace ResultReports {

// The table of the given IDE rows. The clinic's name goes into the header only when given
// (the group table leaves the header's stored blank); a null logo leaves the logo box empty.
Report::Document tableDocument(const QList<QVariantMap>& rows, const QString* clinicName,
                               const QString& clinicAddress, const QImage& logo);
Report::Document tableDocument(std::shared_ptr<Report::RowSource> rows, const QString* clinicName,
                               const QString& clinicAddress, const QImage& logo);

// The sheet: value labels of the detail (Label15 ... Label29) with their texts, printed once
// per row of the main database's settings table (sheetCount rows). Under it, unless the
// clinic has switched it off, the score profile of the subject whose code is
// Label15's text, drawn from the stored scores.
Report::Document sheetDocument(const AppContext& context, const QHash<QString, QString>& values,
                               int sheetCount, const QImage& logo);

// Shows a report in a non-modal preview window of its own that deletes itself when closed.
Report::Preview* show(Report::Document document, DesktopServices& services);
// The preview windows now open.
QList<Report::Preview*> openPreviews();

// The IDE rows whose field equals the value (an empty field: every subject), in stored order,
// read a page at a time while the table is laid out.
std::shared_ptr<Report::RowSource> tableRows(const AppContext& context, const QString& filterField,
                                             const QString& filterValue);
// The table as it is printed for a filter: with an empty field the table of all subjects
// (clinic name, address and, when the logo flag is set, the logo); otherwise the table of
// the filtered rows with the clinic's address only.
Report::Document tableFor(const AppContext& context, const QString& filterField,
                          const QString& filterValue);
QList<Report::Page> tablePages(const AppContext& context, const QString& filterField,
                               const QString& filterValue);

// The result table of the IDE rows whose field equals the value (an empty field: every
// subject), shown for printing.
void showTable(AppContext& context, QWidget* owner, const QString& filterField,
               const QString& filterValue);

// The settings the reports read: clinic name and address (main database), the logo flag
// (settings database) and the stored logo (logo database; null when none or unreadable).
QString clinicName(const AppContext& context);
QString clinicAddress(const AppContext& context);
bool logoFlag(const AppContext& context);
// The six scores stored for a subject, in the subscales' order; empty when there is no such
// subject.
QStringList storedScores(const AppContext& context, const QString& code);
QImage storedLogo(const AppContext& context);

} // namespace ResultReports
