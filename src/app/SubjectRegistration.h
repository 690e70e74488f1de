#pragma once

#include <QString>

class Store;
struct Subject;

// Stores a new subject (its particulars and an empty answer row, both or neither) under the
// typed code without its surrounding blanks.
struct RegistrationResult
{
    bool stored = false;
    bool codeInUse = false; // another subject has the code; nothing was stored
    QString message;        // for any other failure: what happened and what to do (Persian)
};
RegistrationResult StoreNewSubject(Store& store, const Subject& subject);
