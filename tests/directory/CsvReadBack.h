#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QProcess>
#include <QStringList>

// A CSV file read back by Python's csv module (UTF-8 with an optional byte-order mark, as a
// spreadsheet program reads it); an empty list when it cannot be read.
inline QList<QStringList> readCsvBack(const QString& path, QString* error = nullptr)
{
    const QString script = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
        "    json.dump(list(csv.reader(f, strict=True)), sys.stdout)\n");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    python.waitForFinished(60000);
    if (error)
        *error = QString::fromUtf8(python.readAllStandardError());
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}
