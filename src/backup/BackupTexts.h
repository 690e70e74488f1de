/*
 * Supplies every fixed text of the backup window, its help panel and the exit confirmation as
 * inline functions that build a QString on each call, so no text is held in shared state. Most are
 * literal strings; the four file-fault texts forward to FileTexts so they stay word for word the
 * same as elsewhere. Two texts carry a %1 slot for a path that the caller fills in, and the help
 * text quotes several other texts here by their exact wording.
 */
#pragma once

#include "FileTexts.h"

#include <QString>

// The fixed texts of the backup window and the exit confirmation, as the program shows them.
namespace BackupTexts {
// The window title; its last word is spelled as in restoreCaption and the help text, apart from
// case.
inline QString windowCaption() { return QStringLiteral("Back up ...  Reastor"); }
inline QString namePrefix() { return QStringLiteral("در تاريخ"); }
// Begins with a space, so whatever text precedes it is not run into it.
inline QString nameTimeLead() { return QStringLiteral(" ساعت)"); }
inline QString nameClose() { return QStringLiteral(")"); }
inline QString dialogFilter() { return QStringLiteral("Database Backup |*.mdbB"); }
inline QString chooseCaption() { return QStringLiteral("---"); }
inline QString backupCaption() { return QStringLiteral("BACKUP"); }
// The help text names this button by the same word, so a change here should be made there too.
inline QString restoreCaption() { return QStringLiteral("REASTOR"); }
inline QString helpCaption() { return QStringLiteral("راهنما"); }
inline QString exitCaption() { return QStringLiteral("خروج"); }
inline QString backupPathMissing() { return QStringLiteral("لطفا مسير تهيه نسخه پشتيبان را وارد کنيد"); }
inline QString errorTitle() { return QStringLiteral("خطا"); }
inline QString replaceQuestion() { return QStringLiteral("فايل پشتيباني با اين نام قبلا ايجاد شده آيا ميخواهيد اين فايل را جايگزين کنيد؟"); }
inline QString backupRefused() { return QStringLiteral("عدم موفقيت در تهيه نسخه پشتيبان"); }
// Quoted word for word in helpText's backup steps; keep the two the same.
inline QString backupDone() { return QStringLiteral("نسخه پشتيبان تهيه گرديد"); }
inline QString restorePathMissing() { return QStringLiteral("لطفا مسير فايل مربوطه را وارد کنيد"); }
// helpText quotes this question without its final question mark.
inline QString restoreQuestion() { return QStringLiteral("آيا ميخواهيد اطلاعات را بازيابي کنيد؟"); }
inline QString restoreDone() { return QStringLiteral("بازيابي اطلاعات انجام شد"); }
// Ends with a space, which stays part of the text wherever it is shown or joined.
inline QString restoreRefused() { return QStringLiteral("عدم موفقيت در بازيابي اطلاعات "); }
inline QString copyFailed() { return QStringLiteral("اشکال در ايجاد نسخه پشتيباني"); }
inline QString closeOtherForms() { return QStringLiteral("تمامي فرم ها را ببندبد به جز فرم اصلي و اين پنجره"); }

// Our own texts for what can go wrong while copying, each saying what to do.
inline QString restoreFailed() { return QStringLiteral("اشکال در بازيابي اطلاعات"); }
inline QString databaseUntouched() { return QStringLiteral("اطلاعات فعلي برنامه دست نخورده ماند."); }
inline QString sourceMissing() { return QStringLiteral("پرونده پشتيبان پيدا نشد. مسير آن را بررسي کنيد."); }
inline QString sourceNotRegular() { return QStringLiteral("مسير انتخاب شده يک پرونده معمولي نيست (پوشه، دستگاه يا لوله است). يک پرونده پشتيبان انتخاب کنيد."); }
inline QString sourceIsDatabase() { return QStringLiteral("اين پرونده همان پايگاه داده برنامه است. پرونده پشتيبان ديگري انتخاب کنيد."); }
inline QString sourceNotBackup() { return QStringLiteral("اين پرونده نسخه پشتيبان اين برنامه نيست:"); }
inline QString targetIsDatabase() { return QStringLiteral("مسير نسخه پشتيبان همان پايگاه داده برنامه است. نام ديگري انتخاب کنيد."); }
inline QString targetIsFolder() { return QStringLiteral("مسير نسخه پشتيبان يک پوشه است. نام يک پرونده را وارد کنيد."); }
// The faults of any file written, in the core's words.
inline QString folderMissing() { return FileTexts::folderMissing(); }
inline QString diskFull() { return FileTexts::diskFull(); }
inline QString noPermission() { return FileTexts::noPermission(); }
inline QString diskFault() { return FileTexts::diskFault(); }
inline QString databaseBusy() { return QStringLiteral("پايگاه داده در دست برنامه ديگري است. آن برنامه را ببنديد و دوباره امتحان کنيد."); }
inline QString databaseDamaged() { return QStringLiteral("پايگاه داده آسيب ديده است و از آن نسخه پشتيبان تهيه نشد."); }
// The restore keeps the data it replaces: the question says so and where (path at %1).
inline QString restoreReplaces() { return QStringLiteral("اطلاعات فعلي برنامه با اطلاعات اين نسخه پشتيبان جايگزين مي شود. پيش از آن، يک نسخه ايمني از اطلاعات فعلي در اين پرونده نگه داشته مي شود:\n%1"); }
inline QString safetyCopyLead() { return QStringLiteral("پيش از بازيابي "); }
inline QString safetyCopyFailed() { return QStringLiteral("نسخه ايمني از اطلاعات فعلي تهيه نشد، پس بازيابي انجام نشد."); }
// The automatic backup (its folder at %1) could not be made.
inline QString automaticBackupFailed() { return QStringLiteral("نسخه پشتيبان خودکار در پوشه زير تهيه نشد؛ اطلاعات برنامه دست نخورده است:\n%1"); }
inline QString copyIncomplete() { return QStringLiteral("نسخه تهيه شده کامل نبود و کنار گذاشته شد. دوباره امتحان کنيد."); }
// The help panel, line by line.
inline QString helpText()
{
    // Adjacent literals join into one string at compile time; each ends with \n, and a lone "\n"
    // leaves an empty line between the backup and restore sections.
    return QStringLiteral(
        "روش تهيه نسخه پشتيبان\n"
        "1- روي دکمه کنار BACKUP کليک کنيد.\n"
        "2- در پنجره اي که باز مي شود محل ذخيره نسخه پشتيبان را انتخاب کنيد و روي دکمه Save کليک کنيد.\n"
        "3- روي دکمه BACKUP کليک کنيد. پس از آن پيام «نسخه پشتيبان تهيه گرديد» نمايش داده مي شود.\n"
        "هر چند وقت يک بار از اطلاعات خود نسخه پشتيبان تهيه کنيد تا اگر اشکالي پيش آمد يا ويندوز را دوباره نصب کرديد، بتوانيد اطلاعات را بازگردانيد.\n"
        "پيش از نصب دوباره ويندوز، نسخه پشتيبان را روي درايوي غير از درايوي که ويندوز روي آن نصب شده است ذخيره کنيد و پس از نصب، آن را بازيابي کنيد.\n"
        "\n"
        "روش بازيابي کردن اطلاعات\n"
        "1- روي دکمه کنار REASTOR کليک کنيد.\n"
        "2- آخرين فايل پشتيبان را انتخاب کنيد و روي دکمه Open کليک کنيد.\n"
        "3- روي دکمه REASTOR کليک کنيد و به پرسش «آيا ميخواهيد اطلاعات را بازيابي کنيد» پاسخ Yes بدهيد. پس از آن پيام «بازيابي اطلاعات انجام شد» نمايش داده مي شود.\n"
        "\n"
        "موفق و پيروز باشيد"
    );
}
} // namespace BackupTexts

namespace ExitTexts {
inline QString question() { return QStringLiteral("آيا براي خروج از برنامه اطمينان داريد"); }
// Same text as startCaption; captionOne is that text again with a leading space.
inline QString backupBox() { return QStringLiteral("تهيه نسخه پشتيبان"); }
inline QString confirmWord() { return QStringLiteral("تأييد"); }
inline QString cancelWord() { return QStringLiteral("انصراف"); }
inline QString startCaption() { return QStringLiteral("تهيه نسخه پشتيبان"); }
inline QString captionOne() { return QStringLiteral(" تهيه نسخه پشتيبان"); }
inline QString captionTwo() { return QStringLiteral("پشتيبان گيري"); }
} // namespace ExitTexts
