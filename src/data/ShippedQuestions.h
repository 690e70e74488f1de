#pragma once

#include <QStringList>

// The 31 question wordings a new main database starts with; the clinic edits them later.
QStringList shippedQuestionWordings();
