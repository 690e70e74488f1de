#pragma once

#include "Questionnaire.h"

#include <QString>
#include <QStringList>

// The names of the tables and fields the data is kept in, the same in the files on this PC
// and on a shared server (a backup of either restores on the other). Only the back ends and
// the backup copy use them.
namespace StoredNames {

inline const QString subjects = QStringLiteral("IDE");
inline const QString answers = QStringLiteral("Answer");
inline const QString wordings = QStringLiteral("QU");
inline const QString clinic = QStringLiteral("Theme");   // main file: theme, name, address
inline const QString switches = QStringLiteral("Theme"); // settings file: logo and chart
inline const QString logo = QStringLiteral("Test");

// A subject's particulars in the order Subject lists them.
inline const QStringList subjectFields = {"Code", "FName", "LName", "Sen", "Jens", "Taahol",
                                          "Tahsil", "Date", "Time", "Group"};
inline const QString code = QStringLiteral("Code");
inline const QString theme = QStringLiteral("TH");
inline const QString clinicName = QStringLiteral("Name");
inline const QString clinicAddress = QStringLiteral("Adress");
inline const QString wordingItem = QStringLiteral("ID");
inline const QString wordingText = QStringLiteral("QUs");
inline const QString logoSwitch = QStringLiteral("check1");
inline const QString chartSwitch = QStringLiteral("chart1");
inline const QString logoField = QStringLiteral("Establishment_Logo");

// The score fields, in the order of Questionnaire::subscales().
inline QStringList scoreFields()
{
    QStringList fields;
    for (const Questionnaire::Subscale& subscale : Questionnaire::subscales())
        fields << subscale.field;
    return fields;
}

// The answer fields: the item numbers "1" up to Questionnaire::itemCount.
inline QStringList answerFields()
{
    QStringList fields;
    for (int item = 1; item <= Questionnaire::itemCount; ++item)
        fields << QString::number(item);
    return fields;
}

} // namespace StoredNames
