// Two seats on the same data, each with a store of its own: what one seat writes, the other
// sees on its next read, and neither can leave the data half-written for the other. On the
// files both seats are two programs on one PC's files; on the shared database two PCs.

#include "Questionnaire.h"
#include "StoreBackends.h"

#include <QTest>

namespace {

Subject subjectWithCode(const QString& code)
{
    Subject subject;
    subject.code = code;
    subject.firstName = QStringLiteral("مريم");
    subject.lastName = QStringLiteral("O'Hara");
    return subject;
}

} // namespace

class StoreSeatsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { StoreBackends::addBackendRows(); }

    // Both seats are offered the same code; the second to register it is told it is taken
    // and is offered the next one.
    void sameProposedCodeOnTwoSeats()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& first = fixture->store();
        Store& second = fixture->anotherSeat();
        QVERIFY(first.registerSubject(subjectWithCode("7")).kind == StoreError::Kind::None);

        const QString offeredFirst = first.proposeNextCode().value;
        const QString offeredSecond = second.proposeNextCode().value;
        QCOMPARE(offeredFirst, QStringLiteral("8"));
        QCOMPARE(offeredSecond, offeredFirst);
        QCOMPARE(first.registerSubject(subjectWithCode(offeredFirst)).kind, StoreError::Kind::None);
        QCOMPARE(second.registerSubject(subjectWithCode(offeredSecond)).kind,
                 StoreError::Kind::CodeInUse);
        QCOMPARE(second.proposeNextCode().value, QStringLiteral("9"));
        QVERIFY(!second.answers(offeredFirst).failed());
    }

    // A subject deleted on one seat while another runs its test: the testing seat's next
    // answer is refused as missing and nothing is stored under the code.
    void answerAfterTheSubjectWasDeletedElsewhere()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& testing = fixture->store();
        Store& reception = fixture->anotherSeat();
        QCOMPARE(testing.registerSubject(subjectWithCode("12")).kind, StoreError::Kind::None);
        QCOMPARE(testing.saveAnswer("12", 1, 7).kind, StoreError::Kind::None);

        QCOMPARE(reception.deleteSubject("12").kind, StoreError::Kind::None);
        QCOMPARE(testing.saveAnswer("12", 2, 5).kind, StoreError::Kind::NotFound);
        QCOMPARE(testing.answers("12").error.kind, StoreError::Kind::NotFound);
        QCOMPARE(testing.subject("12").error.kind, StoreError::Kind::NotFound);
    }

    // Scoring on one seat while another still answers sees exactly what was committed.
    void scoringSeesWhatIsCommitted()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& testing = fixture->store();
        Store& scoring = fixture->anotherSeat();
        QCOMPARE(testing.registerSubject(subjectWithCode("3")).kind, StoreError::Kind::None);
        for (int item = 1; item < Questionnaire::itemCount; ++item)
            QCOMPARE(testing.saveAnswer("3", item, 4).kind, StoreError::Kind::None);
        QCOMPARE(scoring.answers("3").value.missingItems(), QList<int>{Questionnaire::itemCount});
        QCOMPARE(testing.saveAnswer("3", Questionnaire::itemCount, 4).kind, StoreError::Kind::None);
        QVERIFY(scoring.answers("3").value.missingItems().isEmpty());
    }

    // The clinic's name, address and logo are the clinic's: a change on one seat is on the
    // other's next read.
    void clinicDetailsAreShared()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& office = fixture->store();
        Store& room = fixture->anotherSeat();
        QVERIFY(!room.clinicSettings().failed());
        QCOMPARE(office.saveClinicDetails("مرکز مشاوره", "خيابان 'آزادي'").kind,
                 StoreError::Kind::None);
        QCOMPARE(office.storeLogo(QByteArray(70000, 'L')).kind, StoreError::Kind::None);
        const Stored<ClinicSettings> seen = room.clinicSettings();
        QCOMPARE(seen.value.name, QStringLiteral("مرکز مشاوره"));
        QCOMPARE(seen.value.address, QStringLiteral("خيابان 'آزادي'"));
        QCOMPARE(room.logo().value, QByteArray(70000, 'L'));
    }

    // On a shared server the look is each seat's own; on the files the one PC has one look.
    void themeIsTheSeatsOwnOnASharedServer()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& office = fixture->store();
        Store& room = fixture->anotherSeat();
        const int roomTheme = room.clinicSettings().value.theme;
        QCOMPARE(office.saveTheme(roomTheme == 5 ? 6 : 5).kind, StoreError::Kind::None);
        const int seen = room.clinicSettings().value.theme;
        QCOMPARE(seen == roomTheme, backend == QLatin1String("postgres"));
    }
};

QTEST_GUILESS_MAIN(StoreSeatsTest)
#include "test_store_seats.moc"
