#pragma once

#include <QString>

class RecordView;

// Stores a new subject: the pending row of a view on IDE and a new row on a view on Answer,
// both under the typed code without its surrounding blanks, in one transaction.
struct RegistrationResult
{
    bool stored = false;
    bool codeInUse = false; // another subject has the code; nothing was stored
    QString message;        // for any other failure: what happened and what to do (Persian)
};
RegistrationResult StoreNewSubject(RecordView& subjects, RecordView& answers,
                                   const QString& typedCode);
