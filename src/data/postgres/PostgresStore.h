#pragma once

#include "Store.h"

#include <QByteArray>
#include <QList>

#include <memory>

class SeatSettings;
struct pg_conn;
struct pg_result;

// The store in one database on a PostgreSQL server shared by the clinic's seats, reached
// through libpq. The tables and fields are those of the files on a PC (StoredNames); the
// clinic's logo and chart switches are columns of its one Theme row, and IDE has a hidden
// position column that keeps the order of registration for paging. The theme is the seat's own
// (SeatSettings); everything else is on the server.
//
// One connection per store, opened on first use. It gives up on a server that does not answer
// within a few seconds (connect and statement timeouts, TCP keepalives) and is opened anew by
// the next operation after it was lost.
//
// The operations are kept in files by what they serve: PostgresStore.cpp (connection, errors,
// the start check), PostgresSchema.cpp (tables and their shape), PostgresSubjects.cpp
// (subjects, answers, scores), PostgresDirectory.cpp (paging and export), PostgresSettings.cpp
// (clinic settings, wordings, logo).
class PostgresStore : public Store
{
public:
    // `connectionString`: a libpq URI or key=value list; a password in it is never shown.
    PostgresStore(const QString& connectionString, SeatSettings& seat);
    ~PostgresStore() override;

    // Only checks: the server answers, takes the password, is recent enough and holds this
    // program's tables; creates or changes nothing.
    QString prepare() override;
    void reconnect() override;
    QString location() const override;

    // Makes the tables, their indexes, the clinic's row and the shipped wordings where they are
    // missing (running it again changes nothing). Empty text, or why not (Persian).
    QString createTables();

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
    StoreError reportPage(const SubjectFilter& filter, qint64 after, int limit,
                          const std::function<void(const Subject&, const Scores&)>& row,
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

    // Bulk copies from another store (the files of a PC, a backup file), each in one
    // transaction that the other seats see whole or not at all (PostgresImport.cpp).
    struct Moved
    {
        QString fault;          // empty when the copy was made
        QStringList codesTaken; // the source's codes already here (then nothing was copied)
        qint64 subjects = 0;    // subjects copied
    };
    // Adds every subject of source (particulars, scores and answers, in their order of
    // registration) and puts source's wordings, the clinic's name, address, both switches and
    // logo in place of these. Copies nothing when any of source's codes is here already
    // (letter case aside); they are then all named.
    Moved moveFrom(Store& source);
    // Replaces the subjects, wordings and the clinic's name and address with those of source
    // (what a backup file holds); the switches and the logo stay. `pass` is called now and then
    // while rows are copied (to keep a window served). Empty text, or why not.
    QString replaceFrom(Store& source, const std::function<void()>& pass = {});
    // Writes the data as a PC's main database file (the standard backup file) at path, which
    // must not exist, read in one snapshot (REPEATABLE READ) so that it holds every subject
    // whole as the server held it at one moment (PostgresSnapshot.cpp). Empty text, or why
    // not; the caller drops a half-made file.
    QString writeMainDatabase(const QString& path, const std::function<void()>& pass = {});

    // One parameter of a statement: text (UTF-8) or bytes; null when `null` is set.
    struct Param
    {
        QByteArray value;
        bool binary = false;
        bool null = false;

        static Param text(const QString& text) { return {text.toUtf8()}; }
        static Param bytes(const QByteArray& bytes) { return {bytes, true}; }
        static Param none() { return {QByteArray(), false, true}; }
    };

    // A statement's result, freed with it.
    class Result
    {
    public:
        Result() = default;
        explicit Result(pg_result* result) : m_result(result) {}
        ~Result();
        Result(Result&& other) noexcept : m_result(other.m_result) { other.m_result = nullptr; }
        Result& operator=(Result&& other) noexcept;
        Result(const Result&) = delete;
        Result& operator=(const Result&) = delete;

        pg_result* get() const { return m_result; }
        int rows() const;
        bool isNull(int row, int column) const;
        QString text(int row, int column) const;
        QByteArrayView bytes(int row, int column) const;
        // Rows a write touched.
        int affected() const;

    private:
        pg_result* m_result = nullptr;
    };

private:
    // The open connection, opening it when there is none or it was lost; null with *error set
    // when the server cannot be reached.
    pg_conn* connection(StoreError* error);
    // Runs one statement; *result (when given) gets its rows. Results come as text unless
    // `binaryResult` is set.
    StoreError run(const QByteArray& sql, const QList<Param>& params = {}, Result* result = nullptr,
                   bool binaryResult = false);
    // Runs a statement that reads one row; NotFound when there is none.
    StoreError readRow(const QByteArray& sql, const QList<Param>& params, Result* result);
    // Runs a statement that changes rows; NotFound when it changed none.
    StoreError change(const QByteArray& sql, const QList<Param>& params);
    // Runs statements separated by semicolons, without parameters, in the open connection.
    StoreError runScript(const QString& sql);
    // The error of a failed statement (or of the connection, when result is null).
    StoreError failure(const pg_result* result);
    // libpq's words without the connection string or password they may carry.
    QString cleaned(const QString& message) const;

    // Empty when the database holds this program's tables in their shape, else why not; with
    // `missingAllowed`, tables that are not there at all pass.
    QString checkShape(bool missingAllowed = false);
    // Empty when the server is recent enough, else why not.
    QString checkVersion();

    StoreError exportCopy(const QByteArray& sql,
                          const std::function<bool(const ExportRow&)>& row);

    QString m_connectionString;
    SeatSettings& m_seat;
    pg_conn* m_conn = nullptr;
    // The connection reads a snapshot on a thread of its own: until it is back, an operation
    // asked for meanwhile (from an event handled during the snapshot) is refused as busy
    // instead of sharing it.
    bool m_connectionLent = false;
};
