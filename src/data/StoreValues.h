#pragma once

#include "Questionnaire.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The values the program keeps, as the windows work with them. Texts are stored as typed
// (codes without their surrounding blanks, digits in ASCII).

// A registered subject's particulars.
struct Subject
{
    QString code;
    QString firstName;
    QString lastName;
    QString age;
    QString sex;
    QString maritalStatus;
    QString education;
    QString date; // registration date, Persian calendar, as shown
    QString time;
    QString group;
};

// The stored answers of one subject: for each item 1..itemCount the stored value 1..7
// (already keyed), or 0 while the item is unanswered.
struct Answers
{
    std::array<int, Questionnaire::itemCount> values{};

    int at(int item) const { return values.at(item - 1); }
    void set(int item, int value) { values.at(item - 1) = value; }
    bool isAnswered(int item) const { return at(item) != 0; }
    // The unanswered items, in order.
    QList<int> missingItems() const;
};

// The six subscale sums of a subject, in the order of Questionnaire::subscales(), as stored
// (decimal text); empty texts while the subject is not scored.
struct Scores
{
    std::array<QString, Questionnaire::subscaleCount> sums;

    bool isScored() const;
};

// What the clinic sets once: the theme (1..11; 0 when none is stored, the plain look), the
// name and address printed on every sheet, and whether the sheet carries the logo and the
// score chart.
struct ClinicSettings
{
    int theme = 1;
    QString name;
    QString address;
    bool showLogo = false;
    bool showChart = true;
};

// The fields a subject can be looked up by.
enum class SubjectField { Code, FirstName, LastName, Group };

// Which subjects a directory page or an export covers: all, or those whose field equals the
// value (compared as text, without regard to letter case).
struct SubjectFilter
{
    bool all = true;
    SubjectField field = SubjectField::Code;
    QString value;

    static SubjectFilter everyone() { return {}; }
    static SubjectFilter by(SubjectField field, const QString& value)
    {
        return {false, field, value};
    }
};

// One directory row as UTF-8 cells (code, first name, last name, group), valid only during
// the call that hands it over: the directory keeps hundreds of thousands of rows, so they
// arrive without a string made per cell.
struct DirectoryRow
{
    std::array<QByteArrayView, 4> cells;
};

// One exported row as UTF-8 cells in the order of exportHeader(), valid only during the call.
using ExportRow = QList<QByteArrayView>;

// Why an operation of the store failed. `code` is SQLite's result code (the shared database
// maps its own errors onto the nearest one), which chooses the Persian explanation.
struct StoreError
{
    enum class Kind {
        None,
        Busy,        // another program holds the data; trying again later may work
        DiskFull,
        ReadOnly,    // the data cannot be written
        NotFound,    // the subject (or its answer row) is not stored
        CodeInUse,   // another subject already has the code
        Unreachable, // the database cannot be opened or reached
        Other,
    };
    Kind kind = Kind::None;
    int code = 0;
    QString reason; // the database's own words, for the report's last line
    // The reason itself says what happened and what to do (the shared database's errors,
    // whose advice is about the server, not this PC's files); the report shows it alone.
    bool explained = false;

    bool failed() const { return kind != Kind::None; }
    // The whole message for the user: what was not done, what that means and what to do, and
    // the technical reason on a line of its own.
    QString report(const QString& notDone) const;

    static StoreError none() { return {}; }
    static StoreError of(Kind kind, int code = 0, const QString& reason = QString())
    {
        return {kind, code, reason, false};
    }
    static StoreError explainedBy(Kind kind, int code, const QString& reason)
    {
        return {kind, code, reason, true};
    }
};

// A value read from the store, or why it could not be read.
template <class T>
struct Stored
{
    T value{};
    StoreError error;

    bool failed() const { return error.failed(); }
};
