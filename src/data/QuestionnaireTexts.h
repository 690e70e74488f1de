#pragma once

#include <QString>

// The subscales' captions, as the scoring window and the reports show them.
namespace QuestionnaireTexts {
inline QString captionEshgh() { return QStringLiteral("عشق باوري"); }
inline QString captionTajrobeh() { return QStringLiteral("تجربه محوري"); }
inline QString captionEedealnegari() { return QStringLiteral("ايده آل نگري"); }
inline QString captionMotazad() { return QStringLiteral("متضاد جويي"); }
inline QString captionAsanbini() { return QStringLiteral("آسان بيني"); }
inline QString captionKhoshbavari() { return QStringLiteral("خوش باوري"); }
} // namespace QuestionnaireTexts
