#include "Scoring.h"

#include "LeadingNumber.h"
#include "ScoringTexts.h"

namespace Scoring {

const QList<Subscale>& subscales()
{
    static const QList<Subscale> table = {
        {QStringLiteral("eshgh"), ScoringTexts::captionEshgh(), {2, 3, 6, 11, 17, 18, 25, 26, 29}},
        {QStringLiteral("tajrobeh"), ScoringTexts::captionTajrobeh(), {4, 12, 19, 20, 21, 27}},
        {QStringLiteral("eedealnegari"), ScoringTexts::captionEedealnegari(),
         {5, 13, 14, 15, 22, 28}},
        {QStringLiteral("motazad"), ScoringTexts::captionMotazad(), {8, 16, 24, 31}},
        {QStringLiteral("asanbini"), ScoringTexts::captionAsanbini(), {7, 23, 30}},
        {QStringLiteral("khoshbavari"), ScoringTexts::captionKhoshbavari(), {1, 9, 10}},
    };
    return table;
}

double answerValue(const QString& text)
{
    return leadingNumber(text);
}

QString missingItemsList(const QStringList& answers)
{
    QString list;
    for (int item = 1; item <= 31; ++item)
        if (item > answers.size() || answers.at(item - 1).isEmpty())
            list += QLatin1Char(' ') + QString::number(item) + QStringLiteral("  ");
    return list;
}

QString missingItemsMessage(const QString& list)
{
    return ScoringTexts::missingItems() + QStringLiteral("\r\n\r\n") + list;
}

QStringList scores(const QStringList& answers)
{
    QStringList out;
    for (const Subscale& subscale : subscales()) {
        double sum = 0;
        for (int item : subscale.items)
            sum += item <= answers.size() ? answerValue(answers.at(item - 1)) : 0;
        out << QString::number(sum, 'g', 15);
    }
    return out;
}

} // namespace Scoring
