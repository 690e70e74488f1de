/*
 * Lays out the score profile as report items appended to a detail section. storedScores() turns
 * stored texts into checked whole numbers. bars() computes each subscale's track, fill, mark and
 * percent. addTo() places the frame, title, note and each bar's items, then grows the band by
 * height(). bars(), height() and addTo() share the layout constants, so changing a row or frame
 * size moves all three together.
 */
#include "ScoreProfile.h"

#include "Questionnaire.h"
#include "ScoringTexts.h"

#include <QtMath>

namespace ScoreProfile {

namespace {

// The chart's places, in twips inside the sheet's 6330-twip width.
constexpr int gapAbove = 300;      // between the sheet and the chart's frame
constexpr int frameWidth = 6330;   // the sheet's own width
constexpr int border = 30;         // the frame's black edge
constexpr int titleTop = 90;       // within the frame
constexpr int titleHeight = 420;
// The bars begin 90 + 420 = 510 twips below the frame's top.
constexpr int barsTop = titleTop + titleHeight;
constexpr int rowHeight = 680;     // one subscale: score number, track, range numbers
constexpr int noteHeight = 300;    // the one-line note under the bars
constexpr int framePadding = 90;   // below the note
// The track is 4800 - 900 = 3900 twips wide.
constexpr int trackLeft = 900;     // the maximum's end
constexpr int trackRight = 4800;   // the minimum's end
constexpr int trackTop = 250;      // within a row
constexpr int trackHeight = 180;
constexpr int captionLeft = 4950;
constexpr int captionRight = 6210;  // inside the frame's edge
constexpr int scoreWidth = 600;
// The range numbers start 10 twips under the track, 250 + 180 + 10 = 440 twips into the row.
constexpr int rangeTop = trackTop + trackHeight + 10;
constexpr int rangeWidth = 450;
constexpr int rangeHeight = 220;

const QColor sheetColor(255, 248, 225); // the sheet's cream
const QColor trackBorder(120, 120, 120);
const QColor trackColor(236, 236, 236);
const QColor fillColor(52, 101, 164);

// Sets only the kind, name and place; the wrappers below add the fill or the text.
Report::Item item(Report::ItemKind kind, const QString& name, const QRect& rect)
{
    Report::Item it;
    it.kind = kind;
    it.name = name;
    it.rect = rect;
    return it;
}

Report::Item rect(const QString& name, const QRect& place, const QColor& fill)
{
    Report::Item it = item(Report::ItemKind::Rect, name, place);
    it.fill = fill;
    return it;
}

Report::Item text(const QString& name, const QString& caption, const QRect& place,
                  Qt::Alignment alignment, const Report::Font& font)
{
    Report::Item it = item(Report::ItemKind::Label, name, place);
    it.text = caption;
    it.alignment = alignment;
    it.font = font;
    // Profile labels never wrap, so a text longer than its box stays on one line.
    it.wordWrap = false;
    return it;
}

} // namespace

std::optional<QList<int>> storedScores(const QStringList& texts)
{
    const QList<Questionnaire::Subscale>& subscales = Questionnaire::subscales();
    // Any mismatch in count, including the empty list stored for an unknown subject, gives no
    // scores.
    if (texts.size() != subscales.size())
        return std::nullopt;
    QList<int> scores;
    for (int i = 0; i < subscales.size(); ++i) {
        bool ok = false;
        // The text is trimmed before parsing, so " 12 " is accepted while "12.5" and "" fail.
        const int score = texts.at(i).trimmed().toInt(&ok);
        if (!ok || score < Questionnaire::lowestSum(subscales.at(i))
            || score > Questionnaire::highestSum(subscales.at(i)))
            return std::nullopt;
        scores << score;
    }
    return scores;
}

QList<Bar> bars(const QList<int>& scores, int top)
{
    const QList<Questionnaire::Subscale>& subscales = Questionnaire::subscales();
    QList<Bar> out;
    // Stops at the shorter of the two lists, so fewer scores give fewer bars.
    for (int i = 0; i < subscales.size() && i < scores.size(); ++i) {
        Bar bar;
        bar.caption = subscales.at(i).caption;
        bar.score = scores.at(i);
        bar.minimum = Questionnaire::lowestSum(subscales.at(i));
        bar.maximum = Questionnaire::highestSum(subscales.at(i));
        const int rowTop = top + i * rowHeight;
        // The caption box reaches 100 twips above and below the track: it starts 150 twips into
        // the row and is 380 high.
        bar.captionRect = QRect(captionLeft, rowTop + trackTop - 100, captionRight - captionLeft,
                                trackHeight + 200);
        bar.track = QRect(trackLeft, rowTop + trackTop, trackRight - trackLeft, trackHeight);
        // Right to left: the minimum at the right end, the maximum at the left.
        const double share = double(qBound(bar.minimum, bar.score, bar.maximum) - bar.minimum)
                             / (bar.maximum - bar.minimum);
        // The percent printed is the mark's own place: minimum 0 %, maximum 100 %.
        bar.percent = qRound(100.0 * share);
        // Example: a subscale ranging from 5 to 25 with a score of 10 gives share 0.25 and percent
        // 25. The length is round(0.25 × 3900) = 975, so scoreX is 4800 − 975 = 3825 and the fill
        // spans 3825 to 4800. A score outside the range is clamped for drawing, but its own number
        // is printed.
        const int length = qRound(share * bar.track.width());
        bar.scoreX = trackRight - length;
        bar.fill = QRect(bar.scoreX, bar.track.top(), length, trackHeight);
        out << bar;
    }
    return out;
}

int height()
{
    // With n subscales this is 1200 + 680 n twips: the 300 gap, the 510 above the bars, the 300
    // note and the 90 padding.
    return gapAbove + barsTop + Questionnaire::subscaleCount * rowHeight + noteHeight
           + framePadding;
}

void addTo(Report::Section& detail, const QList<int>& scores)
{
    // A frame in the sheet's own style (black edge, cream inside) holding the title, the
    // bars and the note.
    const QRect frame(0, detail.height + gapAbove, frameWidth, height() - gapAbove);
    detail.items << rect(QStringLiteral("ProfileBorder"), frame, Qt::black);
    // The cream rectangle is inset by 30 twips on every side, leaving that band of the black
    // rectangle around it.
    detail.items << rect(QStringLiteral("ProfileSheet"),
                         frame.adjusted(border, border, -border, -border), sheetColor);
    detail.items << text(QStringLiteral("ProfileTitle"), ScoringTexts::profileTitle(),
                         QRect(border, frame.top() + titleTop, frameWidth - 2 * border, titleHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         {QStringLiteral("B Nazanin"), 12, true});
    const int top = frame.top() + barsTop;
    // The note sits right under the last bar row.
    detail.items << text(QStringLiteral("ProfileNote"), ScoringTexts::profileNote(),
                         QRect(border + 60, top + Questionnaire::subscaleCount * rowHeight,
                               frameWidth - 2 * border - 120, noteHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         {QStringLiteral("B Nazanin"), 9, false});
    // A default-constructed font, the one the sheet's own captions use.
    const Report::Font captionFont; // the sheet's own captions' font
    const Report::Font numberFont{QStringLiteral("Arial"), 8.25, true};
    const Report::Font rangeFont{QStringLiteral("Arial"), 8, false};
    const QList<Bar> all = bars(scores, top);
    for (int i = 0; i < all.size(); ++i) {
        const Bar& bar = all.at(i);
        // Each row's items get its 1-based number, so their names stay distinct.
        const QString n = QString::number(i + 1);
        const int rowTop = top + i * rowHeight;
        detail.items << text(QStringLiteral("ProfileCaption") + n, bar.caption, bar.captionRect,
                             Qt::AlignRight | Qt::AlignVCenter, captionFont);
        detail.items << rect(QStringLiteral("ProfileFrame") + n,
                             bar.track.adjusted(-15, -15, 15, 15), trackBorder);
        detail.items << rect(QStringLiteral("ProfileTrack") + n, bar.track, trackColor);
        detail.items << rect(QStringLiteral("ProfileFill") + n, bar.fill, fillColor);
        // A zero-width rectangle: a vertical line at the score that reaches 40 twips above and
        // below the track.
        Report::Item mark = item(Report::ItemKind::Line, QStringLiteral("ProfileMark") + n,
                                 QRect(bar.scoreX, bar.track.top() - 40, 0, trackHeight + 80));
        detail.items << mark;
        // The score's number is centred on the mark in a 600-twip box at the row's top.
        detail.items << text(QStringLiteral("ProfileScore") + n, QString::number(bar.score),
                             QRect(bar.scoreX - scoreWidth / 2, rowTop, scoreWidth, 240),
                             Qt::AlignHCenter | Qt::AlignTop, numberFont);
        // The minimum's box ends at the track's right end, and the maximum's box below starts at
        // its left end, so each number sits under its own end.
        detail.items << text(QStringLiteral("ProfileMin") + n, QString::number(bar.minimum),
                             QRect(trackRight - rangeWidth, rowTop + rangeTop, rangeWidth, rangeHeight),
                             Qt::AlignRight | Qt::AlignTop, rangeFont);
        detail.items << text(QStringLiteral("ProfileMax") + n, QString::number(bar.maximum),
                             QRect(trackLeft, rowTop + rangeTop, rangeWidth, rangeHeight),
                             Qt::AlignLeft | Qt::AlignTop, rangeFont);
        // The percent fills the space left of the track and ends 100 twips before the track's left
        // edge.
        detail.items << text(QStringLiteral("ProfilePercent") + n,
                             QString::number(bar.percent) + QLatin1Char('%'),
                             QRect(0, bar.track.top() - 60, trackLeft - 100, trackHeight + 120),
                             Qt::AlignRight | Qt::AlignVCenter, numberFont);
    }
    // Growing the band last keeps every place above relative to the band's old height.
    detail.height += height();
}

} // namespace ScoreProfile
