#pragma once

#include "Store.h"

class AppContext;

// The store in the three database files of the program folder (the main file, the settings
// file and the logo file), reached through SQLite. Each file is opened once per process and
// shared; every write is one short transaction, so the logo tool and the main program can
// work on the same files at once.
//
// The operations are kept in files by what they serve: SqliteStore.cpp (start, connections,
// errors), SqliteSubjects.cpp (subjects, answers, scores), SqliteDirectory.cpp (paging and
// export), SqliteSettings.cpp (clinic settings, wordings, logo).
class SqliteStore : public Store
{
public:
    explicit SqliteStore(const AppContext& context);

    QString prepare() override;
    void reconnect() override;
    QString location() const override;

    Stored<QString> proposeNextCode() override;
    Stored<bool> hasSubjects() override;
    StoreError registerSubject(const Subject& subject) override;
    StoreError saveParticulars(const Subject& subject) override;
    Stored<Subject> subject(const QString& code) override;
    StoreError deleteSubject(const QString& code) override;

    Stored<Answers> answers(const QString& code) override;
    StoreError saveAnswer(const QString& code, int item, int value) override;
    Stored<Scores> scores(const QString& code) override;
    StoreError storeScores(const QString& code, const Scores& scores) override;

    StoreError directoryPage(const SubjectFilter& filter, qint64 after, int limit,
                             const std::function<void(const DirectoryRow&)>& row,
                             qint64* last) override;
    StoreError exportRows(const SubjectFilter& filter,
                          const std::function<bool(const ExportRow&)>& row) override;

    Stored<ClinicSettings> clinicSettings() override;
    StoreError saveTheme(int theme) override;
    StoreError saveClinicDetails(const QString& name, const QString& address) override;
    StoreError saveLogoSwitch(bool show) override;
    StoreError saveChartSwitch(bool show) override;

    Stored<QStringList> questionWordings() override;
    StoreError saveQuestionWording(int item, const QString& wording) override;

    Stored<QByteArray> logo() override;
    StoreError storeLogo(const QByteArray& bytes) override;

    StoreError prepareLogo() override;

private:
    QString mainFile() const;
    QString settingsFile() const;
    QString logoFile() const;

    const AppContext& m_context;
};
