#pragma once

#include <QString>

class RecordView;

// A subject code as it is stored and looked up: the typed text in ASCII digits, without
// surrounding blanks.
QString SubjectCodeText(const QString& typed);

// The leading whole number of a subject code as decimal text without leading zeros
// ("12" -> "12", "007b" -> "7", "A7" -> "0", "" -> "0"). Digits only, so codes of any length
// are handled without overflow.
QString LeadingCodeNumber(const QString& code);

// Adds one to a decimal text of digits ("12" -> "13", "99" -> "100").
QString IncrementDecimal(const QString& digits);

// Proposes the next subject code from a view on IDE (re-read, all rows): empty text when the
// table is empty; otherwise the leading number of the last stored code plus one, raised by one
// as long as a subject already has the candidate. Leaves the view filtered on the proposal.
// Costs one indexed look-up per candidate, whatever the size of the table.
QString NextSubjectCode(RecordView& subjects);
