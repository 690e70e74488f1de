#include "StoreBackends.h"

#include "PostgresFixture.h"
#include "PostgresTestServer.h"
#include "TestProgramFolder.h"

#include <QTest>

namespace StoreBackends {

namespace {

// The files of a fresh program folder, as at first start.
class FilesFixture : public Fixture
{
public:
    Store& store() override { return m_folder.context().store(); }
    QString backend() const override { return QStringLiteral("files"); }
    bool isValid() const { return m_folder.isValid(); }

private:
    TestProgramFolder m_folder;
};

} // namespace

QStringList available()
{
    QStringList backends{QStringLiteral("files")};
    if (PostgresTestServer::isAvailable())
        backends << QStringLiteral("postgres");
    return backends;
}

void addBackendRows()
{
    QTest::addColumn<QString>("backend");
    for (const QString& backend : available())
        QTest::newRow(qPrintable(backend)) << backend;
}

std::unique_ptr<Fixture> freshStore(const QString& backend)
{
    if (backend == QLatin1String("files")) {
        auto fixture = std::make_unique<FilesFixture>();
        if (!fixture->isValid())
            return nullptr;
        if (const QString fault = fixture->store().prepare(); !fault.isEmpty()) {
            qWarning("%s", qPrintable(fault));
            return nullptr;
        }
        return fixture;
    }
    if (backend == QLatin1String("postgres")) {
        auto fixture = std::make_unique<PostgresFixture>();
        if (const QString fault = fixture->setUp(); !fault.isEmpty()) {
            qWarning("%s", qPrintable(fault));
            return nullptr;
        }
        return fixture;
    }
    qWarning("unknown back end %s", qPrintable(backend));
    return nullptr;
}

} // namespace StoreBackends
