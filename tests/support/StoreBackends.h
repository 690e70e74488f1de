#pragma once

#include "Store.h"

#include <QString>
#include <QStringList>
#include <memory>

// The store test table runs once per back end: every test of a store test program is run for
// each row that initTestCase_data() gets from addBackendRows(), and asks freshStore() for an
// empty store of that back end (its shipped wordings and settings in place).
namespace StoreBackends {

// A fresh, prepared store of one back end and the means to arrange faults on it.
class Fixture
{
public:
    virtual ~Fixture() = default;
    virtual Store& store() = 0;
    virtual QString backend() const = 0;
    // A store of another seat on the same data, as another program (on the files) or another
    // PC (on a shared server) has it; the fixture keeps it.
    virtual Store& anotherSeat() = 0;

    // Faults, each lasting until endFaults() (or the fixture's end); false when this back end
    // or this system cannot arrange it (the test then skips).
    // Another program holds all of the data for writing, and the store waits for it only
    // briefly.
    virtual bool holdDataElsewhere() = 0;
    // The data refuses every write (read-only files, a role that may only read).
    virtual bool makeDataReadOnly() = 0;
    // The disk under the data is full: no write finds room.
    virtual bool fillDisk() = 0;
    // Ends every fault arranged; the store works as before.
    virtual void endFaults() = 0;
    // What a refusal of that kind (busy, read-only, disk full) means and what to do about it,
    // as this back end says it on the report's second line.
    virtual QString meaningOf(StoreError::Kind kind) = 0;

    // Removes a subject's answer row and keeps its particulars (data made elsewhere, or a
    // row removed while a window still shows the subject).
    virtual bool removeAnswerRow(const QString& code) = 0;

    // Replaces the data with what release 2.2 left (the files in tests/data/release-2.2: the
    // clinic's name and address, theme 3, question 5's wording edited, the logo switch on, a
    // one-pixel GIF as the logo, and no chart switch yet) and prepares the store as a start
    // would. False when this back end has no data of that release.
    virtual bool useRelease22Data() = 0;
};

// The back ends to test: "files" always; others when their test servers are available.
QStringList available();
// Adds a global data row per available back end (column "backend").
void addBackendRows();
// A fresh store of a back end (a test takes the name with QFETCH_GLOBAL(QString, backend));
// null, with the reason printed, when it cannot be made.
std::unique_ptr<Fixture> freshStore(const QString& backend);

} // namespace StoreBackends
