#pragma once

#include <QString>

// Answering the test from the keyboard: the digit keys choose a step, Up and Down move the
// choice one step.
namespace AnswerKeys {

// The option a typed character chooses: the digit of a step, in any script, Latin, Persian
// ("۱") or Arabic-Indic ("١"); 0 for anything else.
int optionForText(const QString& typed);

// The option Up (direction -1) or Down (+1) moves the choice to. With nothing chosen (0),
// Down chooses the first step and Up the last; at either end the choice stays.
int stepFrom(int chosen, int direction);

} // namespace AnswerKeys
