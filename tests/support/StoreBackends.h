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
};

// The back ends to test: "files" always; others when their test servers are available.
QStringList available();
// Adds a global data row per available back end (column "backend").
void addBackendRows();
// A fresh store of a back end (a test takes the name with QFETCH_GLOBAL(QString, backend));
// null, with the reason printed, when it cannot be made.
std::unique_ptr<Fixture> freshStore(const QString& backend);

} // namespace StoreBackends
