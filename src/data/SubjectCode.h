#pragma once

#include "StoreValues.h"

#include <QString>

#include <functional>

// Subject codes as the store keeps them. Both back ends and the windows that take a typed
// code use these, so a code is spelled one way wherever it is stored or looked up.

// A subject code as it is stored and looked up: the typed text in ASCII digits, without
// surrounding blanks.
QString SubjectCodeText(const QString& typed);

// The leading whole number of a subject code as decimal text without leading zeros
// ("12" -> "12", "007b" -> "7", "A7" -> "0", "" -> "0"). Digits only, so codes of any length
// are handled without overflow.
QString LeadingCodeNumber(const QString& code);

// Adds one to a decimal text of digits ("12" -> "13", "99" -> "100").
QString IncrementDecimal(const QString& digits);

// The code to propose after the most recently registered code: its leading number plus one,
// raised by one as long as `isTaken` finds a subject with the candidate (each back end asks
// with one indexed look-up). A failed look-up ends the search with its error.
Stored<QString> NextSubjectCode(const QString& lastCode,
                                const std::function<Stored<bool>(const QString&)>& isTaken);
