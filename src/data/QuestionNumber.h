#pragma once

#include <QString>

// A question's number as the wordings are keyed by it and as the question editor reads it.
namespace QuestionNumber {

// The item a text names exactly: a whole number 1..itemCount written without sign, blanks or
// leading zeros ("5"); 0 for any other text ("05", " 5", "5'", "32", "").
int fromText(const QString& text);
// The text that names an item ("5").
QString text(int item);

} // namespace QuestionNumber
