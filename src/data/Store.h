#pragma once

#include "StoreValues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Everything the program keeps, behind one interface: subjects, their answers and scores,
// the clinic's settings, the question wordings and the logo. The windows work only through
// it and never see tables, columns or SQL; each back end (the files on this PC, a shared
// server) keeps all of its database's particulars in its own files.
//
// Every operation is complete when it returns: a write has landed or nothing of it has.
class Store
{
public:
    virtual ~Store() = default;

    // Makes what is missing, brings data of an earlier release up to date and checks what is
    // there. Empty text when the store is usable, else a Persian message saying what is
    // wrong and with which file or server.
    virtual QString prepare() = 0;
    // Drops the connections, so the next operation opens them anew (after a refused write,
    // or before the files are replaced as a whole).
    virtual void reconnect() = 0;
    // Where the data is, for messages: a folder, or the server and database.
    virtual QString location() const = 0;

    // Subjects
    // The code to propose for the next subject: empty while none is stored, else the leading
    // number of the last registered code plus one, raised past codes already in use.
    virtual Stored<QString> proposeNextCode() = 0;
    // True when at least one subject is stored.
    virtual Stored<bool> hasSubjects() = 0;
    // Stores the subject and an empty answer row under its code, both or neither.
    // CodeInUse when another subject has the code.
    virtual StoreError registerSubject(const Subject& subject) = 0;
    // Stores the edited particulars of the subject with the code (the code itself stays);
    // NotFound when there is none.
    virtual StoreError saveParticulars(const Subject& subject) = 0;
    // The subject with the code (letter case aside); NotFound when there is none.
    virtual Stored<Subject> subject(const QString& code) = 0;
    // Removes the subject with its answers and scores; NotFound when there is none.
    virtual StoreError deleteSubject(const QString& code) = 0;

    // Answers and scores
    // NotFound when the subject has no answer row.
    virtual Stored<Answers> answers(const QString& code) = 0;
    // Stores one item's value (0 clears it). NotFound when the subject has no answer row.
    virtual StoreError saveAnswer(const QString& code, int item, int value) = 0;
    virtual Stored<Scores> scores(const QString& code) = 0;
    virtual StoreError storeScores(const QString& code, const Scores& scores) = 0;

    // The directory: up to `limit` subjects under the filter that come after `after` (0: from
    // the start), in the order they were registered; *last gets the position of the last one
    // handed over. Pages are separate short reads, so the directory can page through any
    // number of subjects without holding them.
    virtual StoreError directoryPage(const SubjectFilter& filter, qint64 after, int limit,
                                     const std::function<void(const DirectoryRow&)>& row,
                                     qint64* last) = 0;
    // Every subject under the filter with particulars, scores and answers, in the order of
    // exportHeader(), one row at a time; stops early when `row` returns false.
    virtual StoreError exportRows(const SubjectFilter& filter,
                                  const std::function<bool(const ExportRow&)>& row) = 0;

    // Clinic settings
    virtual Stored<ClinicSettings> clinicSettings() = 0;
    virtual StoreError saveTheme(int theme) = 0;
    virtual StoreError saveClinicDetails(const QString& name, const QString& address) = 0;
    virtual StoreError saveLogoSwitch(bool show) = 0;
    virtual StoreError saveChartSwitch(bool show) = 0;

    // Question wordings: itemCount texts, item 1 first.
    virtual Stored<QStringList> questionWordings() = 0;
    virtual StoreError saveQuestionWording(int item, const QString& wording) = 0;

    // The clinic's logo as stored (picture file bytes); empty when none is stored.
    virtual Stored<QByteArray> logo() = 0;
    virtual StoreError storeLogo(const QByteArray& bytes) = 0;

    // For the logo tool, which needs the logo alone: makes the logo's place when it is missing
    // and checks that the logo can be read and stored there, touching nothing else. Busy when
    // another program holds it (nothing is wrong with it), Unreachable when it could not be
    // made, another kind when what is there cannot serve (left exactly as it is); the reason
    // says why in Persian where the back end knows it.
    virtual StoreError prepareLogo() = 0;
};

// The CSV header: the stored field names of a subject's particulars, scores and answers.
QStringList exportHeader();
