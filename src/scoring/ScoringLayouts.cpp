/*
 * Builds the two report layouts in twips. DataRPrint is the subject table: a report header, a page
 * header of column headings, one detail row per subject and an address footer. DataR1 is the
 * one-subject sheet, whose detail band pairs caption labels with empty value labels over a drawn
 * background. Items are named so that ResultReports can later fill captions, pictures and fields
 * by name. tableFormatHook() numbers the table's rows, and sheetBackground() paints the sheet's
 * picture.
 */
#include "ScoringLayouts.h"

#include "Questionnaire.h"
#include "ScoringTexts.h"

#include <QPainter>
#include <QPainterPath>

using Report::Item;
using Report::ItemKind;

namespace ScoringLayouts {

QString TableField::score(int subscale)
{
    // The stored field name of the subscale at that index; the index is not range-checked here.
    return Questionnaire::subscales().at(subscale).field;
}

namespace {

Item label(const QString& name, const QString& text, int left, int top, int width, int height,
           Report::Font font = {})
{
    Item item;
    item.kind = ItemKind::Label;
    item.name = name;
    item.text = text;
    item.rect = QRect(left, top, width, height);
    item.font = font;
    return item;
}

Item field(const QString& name, const QString& fieldName, int left, int top, int width,
           int height)
{
    Item item;
    item.kind = ItemKind::Field;
    item.name = name;
    item.field = fieldName;
    item.rect = QRect(left, top, width, height);
    return item;
}

Item line(const QString& name, int x1, int y1, int x2, int y2)
{
    Item item;
    item.kind = ItemKind::Line;
    item.name = name;
    item.rect = QRect(QPoint(x1, y1), QPoint(x2, y2));
    // QRect(QPoint, QPoint) is inclusive; keep the end points exactly as given.
    item.rect.setWidth(x2 - x1);
    item.rect.setHeight(y2 - y1);
    return item;
}

Item box(const QString& name, int left, int top, int width, int height, int grey)
{
    Item item;
    item.kind = ItemKind::Rect;
    item.name = name;
    item.rect = QRect(left, top, width, height);
    // Equal red, green and blue give a grey of that level, from 0 black to 255 white.
    item.fill = QColor(grey, grey, grey);
    return item;
}

Item picture(const QString& name, int left, int top, int width, int height)
{
    Item item;
    item.kind = ItemKind::Picture;
    item.name = name;
    item.rect = QRect(left, top, width, height);
    return item;
}

// The clinic's logo: fitted in its box with its proportions kept, a round logo stays round.
Item logoBox(int left, int top, int width, int height)
{
    Item item = picture(QStringLiteral("Image4"), left, top, width, height);
    item.keepProportions = true;
    return item;
}

const Report::Font mitraBold{QStringLiteral("B Mitra"), 9.75, true};

// Surname of the scale's author printed after the table's title.
QString authorSurname()
{
    return QStringLiteral("ساعی");
}

QString programmerLine()
{
    return QStringLiteral("Korvelind software group");
}

} // namespace

Report::Layout DataRPrint()
{
    Report::Layout layout(QStringLiteral("DataRPrint"));
    // Centres the 9513-twip table across the page's width.
    layout.page.left = (layout.page.width - 9513) / 2;

    Report::Section& header = layout.reportHeader;
    header.height = 1605;
    header.items << box(QStringLiteral("Shape1"), 0, 0, 9510, 1605, 192);
    // The single blank stays unless tableDocument sets the clinic's name.
    header.items << label(QStringLiteral("Label9"), QStringLiteral(" "), 56, 113, 9373, 776,
                          {QStringLiteral("B Titr"), 14.25, true});
    header.items << label(QStringLiteral("Label3"),
                          ScoringTexts::tableTitle() + QLatin1Char(' ') + authorSurname()
                              + QStringLiteral("   "),
                          1436, 945, 6105, 510, {QStringLiteral("B Nazanin"), 12, true});
    header.items << logoBox(224, 672, 1253, 906);

    // Columns right to left: heading label, heading, detail box, field, box left and width.
    struct Column
    {
        const char* heading;
        QString caption;
        const char* box;
        QString field;
        int left;
        int width;
    };
    // The row-number column is bound to the code field, but tableFormatHook replaces its text with
    // a running count.
    QList<Column> columns = {
        {"Label5", ScoringTexts::headRow(), "Text1", TableField::code, 9008, 495},
        {"Label2", ScoringTexts::headCode(), "txtCode", TableField::code, 8441, 480},
        {"Label7", ScoringTexts::headGroup(), "txtGroup1", TableField::group, 7721, 690},
        {"Label10", ScoringTexts::headAge(), "txtScore", TableField::age, 7200, 474},
        {"Label6", ScoringTexts::headSex(), "Text6", TableField::sex, 6528, 570},
        {"Label4", ScoringTexts::headMarital(), "Text5", TableField::maritalStatus, 5760, 675},
        {"Label1", ScoringTexts::headEducation(), "Text4", TableField::education, 4320, 1446},
    };
    // The six score columns, in the subscales' order, under their captions.
    const QList<Column> scoreColumns = {
        {"Label8", {}, "Text2", {}, 3648, 570},
        {"Label11", {}, "txtBPosetive", {}, 2912, 704},
        {"Label12", {}, "txtConterlo", {}, 2208, 645},
        {"Label13", {}, "txtEtminan", {}, 1536, 645},
        {"Label17", {}, "txtneyaz", {}, 800, 645},
        {"Label18", {}, "txtself", {}, 0, 805},
    };
    // The score columns follow the fixed columns, so any index from firstScoreColumn on is a
    // subscale.
    const int firstScoreColumn = int(columns.size());
    for (int i = 0; i < scoreColumns.size(); ++i) {
        // Captions and fields are taken from the subscale list by position, so these six entries
        // follow the subscales' order.
        Column column = scoreColumns.at(i);
        column.caption = Questionnaire::subscales().at(i).caption;
        column.field = TableField::score(i);
        columns << column;
    }
    // The 14 column edges, right to left. Column i lies between bounds[i] and bounds[i + 1], so
    // there must be exactly one more bound than there are columns; the first column spans 8946 to
    // 9513, 567 twips wide.
    const QList<int> bounds = {9513, 8946, 8379, 7725, 7167, 6474, 5760,
                               4266, 3594, 2826, 2154, 1474, 768,  0};

    Report::Section& pageHeader = layout.pageHeader;
    pageHeader.height = 754;
    pageHeader.items << box(QStringLiteral("Shape2"), 0, 0, 9510, 720, 224);
    pageHeader.items << line(QStringLiteral("Line1"), 0, 0, 9512, 0);
    pageHeader.items << line(QStringLiteral("Line2"), 0, 717, 9510, 717);
    Report::Section& detail = layout.detail;
    detail.height = 405;
    for (int i = 0; i < bounds.size(); ++i) {
        // Each bound draws one vertical line in the page header and one in the detail row, forming
        // the grid.
        pageHeader.items << line(QStringLiteral("LineH%1").arg(i), bounds[i], 0, bounds[i], 717);
        detail.items << line(QStringLiteral("LineD%1").arg(i), bounds[i], 0, bounds[i], 378);
    }
    // The row's bottom edge closes each detail row's cell.
    detail.items << line(QStringLiteral("LineD"), 0, 378, 9504, 378);
    for (int i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        // Headings follow the grid's bounds, while the values below use each column's own left and
        // width.
        const int left = bounds[i + 1];
        const int width = bounds[i] - bounds[i + 1];
        const bool subscale = i >= firstScoreColumn;
        Report::Font font;
        // Only Label17's heading is set in 9 points.
        if (QLatin1String(c.heading) == QLatin1String("Label17"))
            font.pointSize = 9;
        // Subscale headings get a taller box starting at 60, giving their captions more room. The
        // other headings are 465 high and start at 192.
        Item heading = subscale ? label(QString::fromLatin1(c.heading), c.caption, left + 20, 60,
                                        width - 40, 650, font)
                                : label(QString::fromLatin1(c.heading), c.caption, left + 20,
                                        192, width - 40, 465, font);
        heading.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        pageHeader.items << heading;
        Item value = field(QString::fromLatin1(c.box), c.field, c.left, 0, c.width, 378);
        value.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        // Values never wrap, so each stays on its 378-twip row.
        value.wordWrap = false;
        detail.items << value;
    }

    Report::Section& footer = layout.reportFooter;
    footer.height = 378;
    Item programmer = label(QStringLiteral("Label16"), programmerLine(), 252, 40, 4164, 288,
                            {QStringLiteral("B Mitra"), 9.75, false});
    programmer.alignment = Qt::AlignLeft | Qt::AlignTop;
    // Empty until tableDocument sets the clinic's address.
    Item address = label(QStringLiteral("Label14"), QString(), 3906, 0, 5040, 378, mitraBold);
    address.alignment = Qt::AlignRight | Qt::AlignTop;
    Item addressCaption = label(QStringLiteral("Label15"), ScoringTexts::addressCaption(), 8945,
                                0, 555, 375, mitraBold);
    addressCaption.alignment = Qt::AlignRight | Qt::AlignTop;
    footer.items << programmer << address << addressCaption;
    return layout;
}

Report::FormatHook tableFormatHook()
{
    return [](Report::DetailFormat& format) {
        // The counter is advanced before it is printed, so a counter starting at 0 numbers the
        // first row 1.
        ++*format.counter;
        format.setText(QStringLiteral("Text1"), QString::number(*format.counter));
    };
}

Report::Layout DataR1(const QString& vendorAddress, const QString& shopAddress)
{
    Report::Layout layout(QStringLiteral("DataR1"));
    // Centres the 6372-twip sheet across the page, 1440 twips below its top.
    layout.page.left = (layout.page.width - 6372) / 2;
    layout.page.top = 1440;
    layout.reportFooter.height = 30;

    Report::Section& detail = layout.detail;
    detail.height = 7620;
    // Each copy of the detail, printed once per row, ends its page, giving one sheet per page.
    detail.newPageAfter = true;
    Item background = picture(QStringLiteral("Image1"), 0, 0, 6330, 7620);
    // The background is drawn in code by sheetBackground().
    background.picture = sheetBackground();
    detail.items << background;
    detail.items << label(QStringLiteral("Label1"), ScoringTexts::sheetTitle(), 2016, 126, 2268,
                          693, {QStringLiteral("Arabic Transparent"), 12, true});
    detail.items << logoBox(576, 291, 1253, 999);

    struct Pair
    {
        const char* caption;
        QString text;
        int left, top, width;
        const char* value;
        int valueLeft, valueTop, valueWidth;
    };
    const QList<Questionnaire::Subscale>& subscales = Questionnaire::subscales();
    // Each entry pairs a caption label with its value label. The value names are the keys
    // sheetDocument fills, such as Label15 for the code; the value labels beside the six subscale
    // captions are Label23 to Label28.
    const QList<Pair> pairs = {
        {"Label2", ScoringTexts::headCode(), 5472, 1312, 237, "Label15", 4752, 1312, 669},
        {"Label7", ScoringTexts::headGroup(), 4176, 1312, 510, "Label16", 3600, 1312, 669},
        {"Label10", ScoringTexts::headAge(), 3168, 1312, 450, "Label19", 2592, 1312, 669},
        {"Label6", ScoringTexts::headSex(), 2160, 1312, 465, "Label20", 1584, 1312, 669},
        {"Label4", ScoringTexts::headMarital(), 1152, 1312, 456, "Label21", 432, 1312, 813},
        {"Label3", ScoringTexts::headEducation(), 5040, 1888, 774, "Label22", 3024, 1888, 1965},
        {"Label11", subscales.at(0).caption, 4535, 2898, 1071, "Label23", 3654, 2898, 825},
        {"Label13", subscales.at(1).caption, 2331, 2898, 1110, "Label24", 1449, 2898, 825},
        {"Label12", subscales.at(2).caption, 4535, 3276, 1134, "Label25", 3672, 3321, 825},
        {"Label17", subscales.at(3).caption, 2268, 3339, 1125, "Label26", 1431, 3321, 825},
        {"Label18", subscales.at(4).caption, 4535, 3779, 1020, "Label27", 3653, 3779, 825},
        {"Label8", subscales.at(5).caption, 2313, 3699, 963, "Label28", 1449, 3699, 825},
        {"Label9", ScoringTexts::sheetAddress(), 5228, 6236, 639, "Label29", 378, 6236, 4860},
    };
    for (int i = 0; i < pairs.size(); ++i) {
        const Pair& p = pairs[i];
        // The first six pairs and the address are 465 twips high, and the six subscale pairs are
        // 400.
        const int height = i < 6 ? 465 : (i < 12 ? 400 : 465);
        detail.items << label(QString::fromLatin1(p.caption), p.text, p.left, p.top, p.width,
                              height);
        // The address value gets a taller, 810-twip box.
        Item value = label(QString::fromLatin1(p.value), QString(), p.valueLeft, p.valueTop,
                           p.valueWidth, i == 12 ? 810 : height);
        // The education and address values are aligned right and top; the others keep the default
        // alignment.
        if (i == 5 || i == 12)
            value.alignment = Qt::AlignRight | Qt::AlignTop;
        detail.items << value;
    }
    const Report::Font arial{QStringLiteral("Arial"), 8.25, false};
    // The vendor and shop addresses from the arguments are printed near the sheet's bottom.
    detail.items << label(QStringLiteral("Label5"), vendorAddress, 2160, 7012, 2010, 240, arial);
    detail.items << label(QStringLiteral("Label14"), shopAddress, 2160, 7300, 2010, 240, arial);
    return layout;
}

QImage sheetBackground()
{
    // Drawn at twice the stated 420 by 585 pixels so that the hatch stays fine when printed.
    const int scale = 2;
    // 840 by 1170 pixels.
    const QSize size(420 * scale, 585 * scale);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The sheet leaves 6 pixels at each side and 14 at the top and bottom, times the scale.
    const QRectF sheet(6 * scale, 14 * scale, (420 - 12) * scale, (585 - 28) * scale);
    QPainterPath border;
    border.addRoundedRect(sheet, 18 * scale, 18 * scale);
    // The same cream as the score profile's frame.
    painter.fillPath(border, QColor(255, 248, 225));
    painter.save();
    // The hatch is clipped to the rounded sheet; restore() drops the clip before the border is
    // drawn.
    painter.setClipPath(border);
    painter.setPen(QPen(QColor(232, 220, 190), 1));
    // Lines rise at 45 degrees every 12 pixels. Starting at minus the height lets lines that begin
    // left of the image still cross its lower-left part.
    for (int x = -size.height(); x < size.width(); x += 6 * scale)
        painter.drawLine(x, size.height(), x + size.height(), 0);
    painter.restore();
    painter.setPen(QPen(Qt::black, 2.5 * scale));
    // The border is stroked after the hatch, so it covers the hatch's ends.
    painter.drawPath(border);
    // Tabs: under the sheet's title at the top and the two addresses at the bottom.
    const QColor orange(245, 140, 30);
    // The tabs are drawn last, over the border and the hatch.
    painter.setPen(QPen(QColor(150, 80, 10), 1.5 * scale));
    painter.setBrush(orange);
    painter.drawRoundedRect(QRectF(126 * scale, 4 * scale, 168 * scale, 56 * scale), 10 * scale,
                            10 * scale);
    painter.drawRoundedRect(QRectF(134 * scale, 532 * scale, 152 * scale, 48 * scale), 10 * scale,
                            10 * scale);
    // The painter is ended before the image is returned.
    painter.end();
    return image;
}

} // namespace ScoringLayouts
