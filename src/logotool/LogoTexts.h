#pragma once

#include <QString>

// The fixed texts of the logo tool, as the clinic staff know them.
namespace LogoTexts {
inline const QString selectLogoCaption = QStringLiteral("انتخاب آرم");
inline const QString storeCaption = QStringLiteral("ذخيره");
inline const QString exitCaption = QStringLiteral("خروج");
inline const QString label1Caption = QStringLiteral("Store and Retrieve Picture");
inline const QString retrieveCaption = QStringLiteral("Retrieve from database");
inline const QString retrieveFile = QStringLiteral("output.jpg");
inline const QString nothingStored = QStringLiteral("آرم ذخيره نشد");
inline const QString clearCaption = QStringLiteral("Clear Image");
// The four classic picture types, and PNG, which most logos come as today.
inline const QString pictureFilter = QStringLiteral("Pictures (*.bmp;*.ico;*.jpg;*.gif;*.png)|*.bmp;*.ico;*.jpg;*.gif;*.png|");
inline const QString logoDatabaseFile = QStringLiteral("Sample.mdb");
inline const QString logoTable = QStringLiteral("test");
inline const QString choosePicture = QStringLiteral("يک تصوير انتخاب کنيد");
inline const QString logoStored = QStringLiteral("آرم با موفقيت ذخيره شد");
} // namespace LogoTexts
