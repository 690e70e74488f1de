/*
 * Holds the questionnaire's fixed facts: which items are reverse-keyed, the six subscales with
 * their items, and each subscale's score range.
 */
#include "Questionnaire.h"

#include "QuestionnaireTexts.h"

namespace Questionnaire {

bool isReversed(int item)
{
    // Both reversed items belong to the motazad subscale.
    return item == 16 || item == 24;
}

const QList<Subscale>& subscales()
{
    // The function-local static is built on the first call and shared by every later one.
    static const QList<Subscale> table = {
        {QStringLiteral("eshgh"), QuestionnaireTexts::captionEshgh(),
         {2, 3, 6, 11, 17, 18, 25, 26, 29}},
        {QStringLiteral("tajrobeh"), QuestionnaireTexts::captionTajrobeh(),
         {4, 12, 19, 20, 21, 27}},
        {QStringLiteral("eedealnegari"), QuestionnaireTexts::captionEedealnegari(),
         {5, 13, 14, 15, 22, 28}},
        {QStringLiteral("motazad"), QuestionnaireTexts::captionMotazad(), {8, 16, 24, 31}},
        {QStringLiteral("asanbini"), QuestionnaireTexts::captionAsanbini(), {7, 23, 30}},
        {QStringLiteral("khoshbavari"), QuestionnaireTexts::captionKhoshbavari(), {1, 9, 10}},
    };
    return table;
}

// Each answer stores at least 1, so the lowest sum is the item count. For motazad's 4 items the
// range is 4 to 28.
int lowestSum(const Subscale& subscale)
{
    return int(subscale.items.size());
}

int highestSum(const Subscale& subscale)
{
    return int(subscale.items.size()) * stepCount;
}

} // namespace Questionnaire
