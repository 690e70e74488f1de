#pragma once

#include "Questionnaire.h"
#include "StoreValues.h"

#include <QString>
#include <QStringList>

#include <iterator>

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
// Subject's members in the order of subjectFields.
inline constexpr QString Subject::*subjectMembers[] = {
    &Subject::code,      &Subject::firstName, &Subject::lastName, &Subject::age,
    &Subject::sex,       &Subject::maritalStatus, &Subject::education, &Subject::date,
    &Subject::time,      &Subject::group};
inline constexpr int subjectFieldCount = int(std::size(subjectMembers));
inline const QString code = QStringLiteral("Code");
inline const QString theme = QStringLiteral("TH");
inline const QString clinicName = QStringLiteral("Name");
inline const QString clinicAddress = QStringLiteral("Adress");
inline const QString wordingItem = QStringLiteral("ID");
inline const QString wordingText = QStringLiteral("QUs");
inline const QString logoSwitch = QStringLiteral("check1");
inline const QString chartSwitch = QStringLiteral("chart1");
inline const QString logoField = QStringLiteral("Establishment_Logo");

// The stored field a look-up by a subject field compares.
inline QString fieldOf(SubjectField field)
{
    switch (field) {
    case SubjectField::Code:
        return subjectFields.at(0);
    case SubjectField::FirstName:
        return subjectFields.at(1);
    case SubjectField::LastName:
        return subjectFields.at(2);
    case SubjectField::Group:
        return subjectFields.last();
    }
    return subjectFields.at(0);
}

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
