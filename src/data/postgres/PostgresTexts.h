#pragma once

#include <QString>

// The fixed texts about the shared database on a PostgreSQL server. %1 of most is where the
// database is (PostgresStore::location()).
namespace PostgresTexts {

// Where the data is: %1 the server, %2 the database.
inline QString location() { return QStringLiteral("پايگاه داده %2 روي سرور %1"); }

// The server did not answer or refused the connection; %2 is libpq's reason.
inline QString unreachable()
{
    return QStringLiteral("به %1 وصل نشد. روشن بودن سرور، شبکه و درستي نشاني پايگاه داده را "
                          "بررسي کنيد و دوباره امتحان کنيد.\n%2");
}

// The connection string cannot be read; %1 is libpq's reason.
inline QString wrongAddress()
{
    return QStringLiteral("نشاني پايگاه داده مشترک درست نوشته نشده است. آن را در تنظيمات اين "
                          "رايانه يا در KORVELIND_DATABASE درست کنيد (مانند "
                          "postgresql://korvelind@clinic-server/korvelind).\n%1");
}

// The server refused the user or the password; %2 is libpq's reason.
inline QString passwordRefused()
{
    return QStringLiteral("سرور نام کاربر يا رمز عبور را براي %1 نپذيرفت. نام کاربر را در "
                          "نشاني پايگاه داده و رمز را در پرونده .pgpass همين کاربر بررسي کنيد "
                          "و دوباره امتحان کنيد.\n%2");
}

// The server is older than the program needs; %2 its version.
inline QString serverTooOld()
{
    return QStringLiteral("نسخه سرور %1 (PostgreSQL %2) قديمي است. اين برنامه PostgreSQL 13 "
                          "يا تازه تر مي خواهد. سرور را به روز کنيد.");
}

// The database lacks this program's tables.
inline QString tablesMissing()
{
    return QStringLiteral("%1 جدول هاي اين برنامه را ندارد. مدير سرور يک بار برنامه را با "
                          "--create-shared-database و همين نشاني اجرا کند تا جدول ها ساخته شوند.");
}

// The database holds tables of another shape; %2 names what differs.
inline QString otherShape()
{
    return QStringLiteral("%1 از آن برنامه ديگري است يا جدول هاي آن شکل ديگري دارند: %2\n"
                          "براي اين برنامه پايگاه داده جداگانه اي روي سرور بسازيد.");
}

// The user may not read and write a table (%2) of this program.
inline QString noRights()
{
    return QStringLiteral("کاربر اين رايانه اجازه خواندن و نوشتن جدول %2 را در %1 ندارد. "
                          "مدير سرور اين اجازه را با GRANT SELECT, INSERT, UPDATE, DELETE به "
                          "کاربر بدهد.");
}

// What differs: a column a table lacks (%1 column, %2 table).
inline QString columnMissing() { return QStringLiteral("ستون %1 در جدول %2 نيست."); }
// A column of a table this program does not have.
inline QString columnForeign()
{
    return QStringLiteral("ستون %1 در جدول %2 از ستون هاي اين برنامه نيست.");
}
// A table that does not keep its codes unique.
inline QString codeNotUnique()
{
    return QStringLiteral("کد آزمودني در جدول %1 يکتا نگه داشته نمي شود.");
}

// The tables could not be made; %2 why.
inline QString notCreated()
{
    return QStringLiteral("جدول هاي اين برنامه در %1 ساخته نشد.\n%2");
}

// The server lost the connection or timed out during an operation; %2 libpq's reason.
inline QString connectionLost()
{
    return QStringLiteral("ارتباط با %1 قطع شد يا سرور پاسخ نداد. روشن بودن سرور و شبکه را "
                          "بررسي کنيد و دوباره امتحان کنيد.\n%2");
}

// What a refusal of the server means and what to do; libpq's words follow on the next line.
inline QString serverFull()
{
    return QStringLiteral("سرور پايگاه داده جاي خالي ندارد و اطلاعات ذخيره نشد. به مدير سرور "
                          "خبر دهيد و پس از آن دوباره امتحان کنيد.");
}
inline QString serverReadOnly()
{
    return QStringLiteral("%1 نوشتن اين اطلاعات را نپذيرفت (فقط خواندني است يا کاربر اين "
                          "رايانه اجازه نوشتن ندارد). به مدير سرور خبر دهيد.");
}
inline QString serverBusy()
{
    return QStringLiteral("%1 در دست کار ديگري است (شايد رايانه ديگري همين اطلاعات را تغيير "
                          "مي دهد). کمي بعد دوباره امتحان کنيد.");
}
inline QString serverRefused()
{
    return QStringLiteral("%1 اين کار را نپذيرفت. دوباره امتحان کنيد و اگر تکرار شد به مدير "
                          "سرور خبر دهيد.");
}

} // namespace PostgresTexts
