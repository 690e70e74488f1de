// A reference for the start-up benchmark, not a floor: a bare Qt Widgets window of the main
// window's size that shows only the main window's captions, placed alike, in the program's
// own font set and application font (the same families, size and hinting), with Qt's plain
// style. It has no database, no skin and no program behind it, so it shows what drawing
// those Persian and Latin texts costs by itself.
//
//   bench_startup_texts FONTS.CONF
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <fontconfig/fontconfig.h>

int main(int argc, char* argv[])
{
    if (argc > 1) {
        FcConfig* own = FcConfigCreate();
        if (FcConfigParseAndLoad(own, reinterpret_cast<const FcChar8*>(argv[1]), FcTrue))
            FcConfigBuildFonts(own), FcConfigSetCurrent(own);
    }
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QFont plain;
    plain.setFamilies({"Noto Sans Arabic", "Noto Sans", "Nazli", "DejaVu Sans"});
    plain.setPointSize(9);
    plain.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(plain);
    QFont bold = plain;
    bold.setBold(true);
    QFont banner = bold;
    banner.setPointSize(10);

    QWidget window;
    window.setFixedSize(669, 544);
    const char* menu[] = {"ثبت نام آزمودني", "اجراي تست", "کليد گذاري", "نمايش کد آزمودني",
                          "ماشين حساب", "تنظيمات", "درباره ما", "بروز رساني", "خروج"};
    int top = 60;
    for (const char* caption : menu) {
        (new QPushButton(QString::fromUtf8(caption), &window))->setGeometry(511, top, 132, 37);
        top += 45;
    }
    const auto label = [&window](const char* text, const QFont& font, const QRect& place) {
        auto* shown = new QLabel(QString::fromUtf8(text), &window);
        shown->setFont(font);
        shown->setGeometry(place);
    };
    label("Korvelind 2.2", bold, {3, 63, 120, 20});
    label("براي آگاهي از بروز رساني ها عضو کانال خبري ما شويد", bold, {124, 452, 368, 24});
    label("www.example.com", banner, {36, 419, 180, 28});
    (new QPushButton(QStringLiteral("Help"), &window))->setGeometry(36, 452, 80, 24);
    (new QPushButton(QString::fromUtf8("عضويت در کانال"), &window))->setGeometry(378, 419, 114, 28);
    (new QPushButton(QString::fromUtf8("دانلود ليست نرم افزار "), &window))
        ->setGeometry(222, 419, 150, 28);
    window.show();
    return app.exec();
}
