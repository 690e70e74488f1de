#pragma once

#include <QString>

// Why an existing file cannot serve as the logo file: the technical line of the logo tool's
// message.
namespace LogoFileTexts {
inline QString notADatabase() { return QStringLiteral("این فایل پایگاه داده نیست"); }
inline QString tableMissing() { return QStringLiteral("جدول Test در فایل نیست"); }
inline QString fieldMissing() { return QStringLiteral("جدول Test ستون %1 را ندارد"); }
} // namespace LogoFileTexts
