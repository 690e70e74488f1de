#pragma once

#include <QStringList>

// The question wordings (one per item) a new main database starts with; the clinic edits them later.
QStringList shippedQuestionWordings();
