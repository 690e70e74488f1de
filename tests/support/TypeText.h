#pragma once

#include <QString>

class QWidget;

// Types text into a widget key by key, Persian letters included (QTest::keyClicks cannot
// send non-ASCII characters here).
void typeText(QWidget* widget, const QString& text);
