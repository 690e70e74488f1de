#pragma once

#include <QString>

// The fixed texts about setting up a shared database (a PostgreSQL server the clinic's seats
// share): the parts of its address, the set-up commands, the copies into and out of it.
namespace SharedDatabaseTexts {
inline QString serverMissing() { return QStringLiteral("نام سرور را وارد کنيد."); }
inline QString databaseMissing() { return QStringLiteral("نام پايگاه داده را وارد کنيد."); }
inline QString userMissing() { return QStringLiteral("نام کاربر را وارد کنيد."); }
// Moving this PC's data to the server.
inline QString notMoved() { return QStringLiteral("اطلاعات اين رايانه به پايگاه داده مشترک منتقل نشد."); }
// %1: the codes, separated by commas.
inline QString codesTaken()
{
    return QStringLiteral("اطلاعات اين رايانه به پايگاه داده مشترک منتقل نشد، چون آزمودني "
                          "با اين کدها در آن ثبت شده است: %1\nهيچ چيز منتقل يا تغيير داده نشد.");
}
// %1: how many subjects, %2: where.
inline QString moved()
{
    return QStringLiteral("%1 آزمودني با پاسخ ها و نمره ها، تنظيمات کلينيک، متن سوالات و آرم "
                          "به %2 منتقل شد.");
}
// %1: where.
inline QString created() { return QStringLiteral("جدول هاي برنامه در %1 آماده است."); }
inline QString usage()
{
    return QStringLiteral("Korvelind --create-shared-database postgresql://USER@SERVER/DATABASE\n"
                          "Korvelind --move-to-shared-database postgresql://USER@SERVER/DATABASE");
}
// %1: the program folder.
inline QString programRunning()
{
    return QStringLiteral("برنامه در حال اجراست (%1). آن را ببنديد و دوباره امتحان کنيد.");
}

// Backing the server up and restoring it.
inline QString notReplaced()
{
    return QStringLiteral("اطلاعات پايگاه داده مشترک با فايل پشتيبان جايگزين نشد؛ "
                          "اطلاعات آن همان است که بود.");
}
inline QString notSnapshotted()
{
    return QStringLiteral("اطلاعات پايگاه داده مشترک خوانده نشد.");
}
} // namespace SharedDatabaseTexts
