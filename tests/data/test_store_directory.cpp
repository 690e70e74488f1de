// The store's directory pages and export rows, run once per back end: which subjects a filter
// covers, in what order, how pages join up, and what an exported row holds.
#include "Store.h"
#include "StoreBackends.h"

#include <QTest>

#include <algorithm>

// Lets SubjectFilter be the type of a QTest data column.
Q_DECLARE_METATYPE(SubjectFilter)

namespace {

// Only code, names and group vary between subjects. The other particulars are the same for all, so
// the export test can build the same subject again and compare its first ten cells.
Subject subjectOf(const QString& code, const QString& first, const QString& last,
                  const QString& group)
{
    Subject subject;
    subject.code = code;
    subject.firstName = first;
    subject.lastName = last;
    subject.age = QStringLiteral("30");
    subject.sex = QStringLiteral("زن");
    subject.maritalStatus = QStringLiteral("متأهل");
    subject.education = QStringLiteral("کارشناسی ارشد");
    subject.date = QStringLiteral("1402/05/17");
    subject.time = QStringLiteral("10:15:00");
    subject.group = group;
    return subject;
}

// Code, first name, last name, group, in the order they are registered.
const QList<QStringList> registered = {
    {"1", "Sara", "Karimi", "A"},
    {"2", "Reza", "Ahmadi", "B"},
    {"3", "SARA", "O'Neil", "b"},
    {"4", "علی", "رضایی", "B"},
    {"O'5", "Sean", "O'Neil", "C"},
    {"6", "sara", "x", "A"},
};

// Registers the subjects in list order and stops at the first refusal, printing the store's
// reason. The false result then fails the caller's QVERIFY during setup rather than later as
// missing rows.
bool registerAll(Store& store, const QList<QStringList>& subjects)
{
    for (const QStringList& s : subjects)
        if (const StoreError error = store.registerSubject(subjectOf(s[0], s[1], s[2], s[3]));
            error.failed()) {
            qWarning("%s", qPrintable(error.reason));
            return false;
        }
    return true;
}

// Directory cells arrive as UTF-8 byte views. They become QStrings so a row compares directly with
// an entry of registered.
QStringList textsOf(const DirectoryRow& row)
{
    QStringList texts;
    for (const QByteArrayView cell : row.cells)
        texts << QString::fromUtf8(cell);
    return texts;
}

// Every page under the filter, read the way the directory reads them; the pages' sizes go to
// *pages, including the empty page that finds the end.
QList<QStringList> readAll(Store& store, const SubjectFilter& filter, int limit,
                           QList<int>* pages = nullptr, StoreError* failure = nullptr)
{
    QList<QStringList> rows;
    qint64 position = 0;
    // Pages are requested while the last one came back full; a short page ends the loop. So 6 rows
    // at limit 2 give pages 2, 2, 2, 0, with an empty page needed to find the end, while at limit
    // 4 they give 4, 2.
    for (int read = limit; read == limit;) {
        read = 0;
        // last starts at -1, so a store that never reports a position fails the check below even
        // on an empty page.
        qint64 last = -1;
        const StoreError error = store.directoryPage(
            filter, position, limit,
            [&](const DirectoryRow& row) {
                rows << textsOf(row);
                ++read;
            },
            &last);
        // A failure is passed to the caller if it asked for it. The loop ends either way and
        // returns the rows read so far.
        if (failure && error.failed())
            *failure = error;
        if (error.failed())
            break;
        // The position moves on with every row handed over, and stays put on an empty page.
        if (read == 0 ? last != position : last <= position) {
            qWarning("position %lld after %lld with %d rows", last, position, read);
            return {};
        }
        // The next page starts exactly where this one stopped.
        position = last;
        if (pages)
            *pages << read;
    }
    return rows;
}

// value(0) gives an empty code for an empty row instead of reading out of range.
QStringList codesOf(const QList<QStringList>& rows)
{
    QStringList codes;
    for (const QStringList& row : rows)
        codes << row.value(0);
    return codes;
}

} // namespace

// Every slot runs once for each back-end row, and each run starts from a fresh store.
class StoreDirectoryTest : public QObject
{
    Q_OBJECT
private slots:
    // Adds the global backend column that every test reads with QFETCH_GLOBAL.
    void initTestCase_data() { StoreBackends::addBackendRows(); }

    // A filter matches a whole value with letter case ignored, and results come in registration
    // order. The pages column lists each page's size, including the final empty page whenever the
    // last row filled a page.
    void pagesCoverTheFilter_data()
    {
        QTest::addColumn<SubjectFilter>("filter");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<int>>("pages");
        const QStringList all{"1", "2", "3", "4", "O'5", "6"};
        QTest::newRow("all, pages ending at the last row")
            << SubjectFilter::everyone() << 2 << all << QList<int>{2, 2, 2, 0};
        QTest::newRow("all, a short last page")
            << SubjectFilter::everyone() << 4 << all << QList<int>{4, 2};
        QTest::newRow("all in one page") << SubjectFilter::everyone() << 256 << all
                                         << QList<int>{6};
        // "o'5" finds "O'5": letter case is ignored and the apostrophe is matched as an ordinary
        // character.
        QTest::newRow("code, other letter case, apostrophe")
            << SubjectFilter::by(SubjectField::Code, "o'5") << 2 << QStringList{"O'5"}
            << QList<int>{1};
        // Limit 1 with three matches gives three full pages, so a fourth, empty page is needed to
        // find the end.
        QTest::newRow("first name, any letter case, one a page")
            << SubjectFilter::by(SubjectField::FirstName, "sara") << 1
            << QStringList{"1", "3", "6"} << QList<int>{1, 1, 1, 0};
        QTest::newRow("first name in Persian")
            << SubjectFilter::by(SubjectField::FirstName, "علی") << 2 << QStringList{"4"}
            << QList<int>{1};
        QTest::newRow("last name with an apostrophe")
            << SubjectFilter::by(SubjectField::LastName, "O'Neil") << 2
            << QStringList{"3", "O'5"} << QList<int>{2, 0};
        // "b" matches the groups "B" and "b", giving codes 2, 3 and 4, split into a page of 2 and
        // a short page of 1.
        QTest::newRow("group, any letter case")
            << SubjectFilter::by(SubjectField::Group, "b") << 2 << QStringList{"2", "3", "4"}
            << QList<int>{2, 1};
        QTest::newRow("a value nobody has")
            << SubjectFilter::by(SubjectField::Group, "G") << 2 << QStringList{}
            << QList<int>{0};
        // The value must be compared as plain text. Since no last name equals this whole string,
        // nothing matches.
        QTest::newRow("a value written as SQL matches nothing")
            << SubjectFilter::by(SubjectField::LastName, "x' OR '1'='1") << 2 << QStringList{}
            << QList<int>{0};
        // A prefix is not enough: "Sar" does not match "Sara".
        QTest::newRow("a part of a name matches nothing")
            << SubjectFilter::by(SubjectField::FirstName, "Sar") << 2 << QStringList{}
            << QList<int>{0};
    }

    void pagesCoverTheFilter()
    {
        QFETCH_GLOBAL(QString, backend);
        QFETCH(SubjectFilter, filter);
        QFETCH(int, limit);
        QFETCH(QStringList, codes);
        QFETCH(QList<int>, pages);
        // A null fixture means the back end could not be set up, and the QVERIFY ends this run.
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QVERIFY(registerAll(store, registered));

        QList<int> sizes;
        const QList<QStringList> rows = readAll(store, filter, limit, &sizes);
        QCOMPARE(codesOf(rows), codes);
        QCOMPARE(sizes, pages);
        // Every row comes with its four cells as registered.
        for (const QStringList& row : rows) {
            // Finds the registered entry with the same code and compares the whole row against it.
            const auto at = std::find_if(registered.begin(), registered.end(),
                                         [&](const QStringList& s) { return s[0] == row[0]; });
            QVERIFY(at != registered.end());
            QCOMPARE(row, *at);
        }
    }

    // With no subjects, the directory needs exactly one empty page to find the end, and export
    // never calls its callback.
    void anEmptyStoreHasNoPages()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        QList<int> pages;
        QVERIFY(readAll(fixture->store(), SubjectFilter::everyone(), 256, &pages).isEmpty());
        QCOMPARE(pages, QList<int>{0});
        int rows = 0;
        const StoreError error = fixture->store().exportRows(
            SubjectFilter::everyone(), [&](const ExportRow&) { return ++rows > 0; });
        QVERIFY2(!error.failed(), qPrintable(error.reason));
        QCOMPARE(rows, 0);
    }

    // Subjects registered while the directory pages through the list come in later pages, in
    // their place at the end; the rows already handed over are not handed again.
    void rowsRegisteredBetweenPagesComeLater_data()
    {
        QTest::addColumn<SubjectFilter>("filter");
        QTest::addColumn<QStringList>("codes");
        // Codes 7 and 8 are registered after the first page has been read. Only 8 is in group B,
        // so the group-B run gains just that one code.
        QTest::newRow("all") << SubjectFilter::everyone()
                             << QStringList{"1", "2", "3", "4", "O'5", "6", "7", "8"};
        QTest::newRow("group B") << SubjectFilter::by(SubjectField::Group, "B")
                                 << QStringList{"2", "3", "4", "8"};
    }

    void rowsRegisteredBetweenPagesComeLater()
    {
        QFETCH_GLOBAL(QString, backend);
        QFETCH(SubjectFilter, filter);
        QFETCH(QStringList, codes);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QVERIFY(registerAll(store, registered));

        QStringList read;
        qint64 position = 0;
        // The store writes the new position into the same variable it was given, so each call to
        // page continues from where the previous call stopped.
        const auto page = [&] {
            return store.directoryPage(
                filter, position, 2, [&](const DirectoryRow& row) { read << textsOf(row)[0]; },
                &position);
        };
        QVERIFY(!page().failed());
        QCOMPARE(read, codes.mid(0, 2));
        QVERIFY(registerAll(store, {{"7", "Nima", "Jafari", "C"}, {"8", "Lida", "Sadeghi", "B"}}));
        // Each further page must add at least one row. A store that stays at one position then
        // fails here instead of looping forever.
        while (read.size() < codes.size()) {
            const qsizetype before = read.size();
            QVERIFY(!page().failed());
            QVERIFY(read.size() > before);
        }
        QCOMPARE(read, codes);
    }

    // Every row holds the subject's particulars, scores and answers in the order of the
    // header, as stored; unanswered items and a subject not scored give empty cells.
    void exportHandsEveryRowInHeaderOrder()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QVERIFY(registerAll(store, registered));
        // Subject 3 gets the sums 10, 11, 12 and so on, one for each subscale.
        Scores scores;
        for (int i = 0; i < Questionnaire::subscaleCount; ++i)
            scores.sums[i] = QString::number(10 + i);
        QVERIFY(!store.storeScores("3", scores).failed());
        // The answers cycle through 1 to 7: item 1 gives 2, item 6 gives 7 and item 7 gives 1.
        for (int item = 1; item <= Questionnaire::itemCount; ++item)
            QVERIFY(!store.saveAnswer("3", item, 1 + item % 7).failed());
        // Subject 4 answers only item 2, so its item 1 must export as an empty cell.
        QVERIFY(!store.saveAnswer("4", 2, 6).failed());

        const QStringList header = exportHeader();
        QList<QStringList> rows;
        const StoreError error =
            store.exportRows(SubjectFilter::everyone(), [&](const ExportRow& row) {
                QStringList texts;
                for (const QByteArrayView cell : row)
                    texts << QString::fromUtf8(cell);
                rows << texts;
                return true;
            });
        QVERIFY2(!error.failed(), qPrintable(error.reason));
        // Export follows registration order, so rows[i] belongs to registered[i]: rows[0] is code
        // 1, rows[2] is code 3 and rows[3] is code 4.
        QCOMPARE(codesOf(rows), codesOf(registered));
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].size(), header.size());
            const Subject subject = subjectOf(registered[i][0], registered[i][1],
                                              registered[i][2], registered[i][3]);
            const QStringList particulars{subject.code, subject.firstName, subject.lastName,
                                          subject.age, subject.sex, subject.maritalStatus,
                                          subject.education, subject.group, subject.date,
                                          subject.time};
            QCOMPARE(rows[i].mid(0, 10), particulars);
        }
        // Scores begin at the column named after the first subscale's field. Answers begin at the
        // column "1", which must come right after the last subscale.
        const int scoresAt = header.indexOf(Questionnaire::subscales().first().field);
        const int answersAt = header.indexOf(QStringLiteral("1"));
        QCOMPARE(answersAt, scoresAt + Questionnaire::subscaleCount);
        QStringList answered;
        for (int item = 1; item <= Questionnaire::itemCount; ++item)
            answered << QString::number(1 + item % 7);
        // The literal lists the six sums 10 to 15 that were stored for subject 3.
        QCOMPARE(rows[2].mid(scoresAt, Questionnaire::subscaleCount),
                 (QStringList{"10", "11", "12", "13", "14", "15"}));
        QCOMPARE(rows[2].mid(answersAt), answered);
        // Subject 1 was neither scored nor answered, so every score and answer cell is empty.
        QCOMPARE(rows[0].mid(scoresAt, Questionnaire::subscaleCount),
                 QStringList(Questionnaire::subscaleCount, QString()));
        QCOMPARE(rows[0].mid(answersAt), QStringList(Questionnaire::itemCount, QString()));
        QCOMPARE(rows[3][answersAt + 1], QStringLiteral("6"));
        QCOMPARE(rows[3][answersAt], QString());
    }

    // Export uses the same whole-value, case-ignoring match as the directory pages, but without
    // paging.
    void exportCoversTheFilter_data()
    {
        QTest::addColumn<SubjectFilter>("filter");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("group, any letter case")
            << SubjectFilter::by(SubjectField::Group, "b") << QStringList{"2", "3", "4"};
        QTest::newRow("first name, any letter case")
            << SubjectFilter::by(SubjectField::FirstName, "SARA") << QStringList{"1", "3", "6"};
        QTest::newRow("last name with an apostrophe")
            << SubjectFilter::by(SubjectField::LastName, "o'neil") << QStringList{"3", "O'5"};
        QTest::newRow("code") << SubjectFilter::by(SubjectField::Code, "O'5")
                              << QStringList{"O'5"};
        QTest::newRow("a value written as SQL matches nothing")
            << SubjectFilter::by(SubjectField::Code, "1' OR '1'='1") << QStringList{};
    }

    void exportCoversTheFilter()
    {
        QFETCH_GLOBAL(QString, backend);
        QFETCH(SubjectFilter, filter);
        QFETCH(QStringList, codes);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QVERIFY(registerAll(store, registered));
        QStringList exported;
        const StoreError error = store.exportRows(filter, [&](const ExportRow& row) {
            // Cell 0 of an export row is the subject's code.
            exported << QString::fromUtf8(row.value(0));
            return true;
        });
        QVERIFY2(!error.failed(), qPrintable(error.reason));
        QCOMPARE(exported, codes);
    }

    // The caller stops the export when it cannot take more rows (a full disk): no further row
    // comes, and stopping is no failure of the store.
    void exportStopsWhenAsked()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QVERIFY(registerAll(store, registered));
        QStringList exported;
        const StoreError error =
            store.exportRows(SubjectFilter::everyone(), [&](const ExportRow& row) {
                exported << QString::fromUtf8(row.value(0));
                // Returns false once the second row is in, so the third row is never delivered.
                return exported.size() < 2;
            });
        QVERIFY2(!error.failed(), qPrintable(error.reason));
        QCOMPARE(exported, (QStringList{"1", "2"}));
    }
};

QTEST_GUILESS_MAIN(StoreDirectoryTest)
#include "test_store_directory.moc"
