#include "SubjectRegistration.h"

#include "Database.h"
#include "Store.h"

RegistrationResult StoreNewSubject(Store& store, const Subject& subject)
{
    RegistrationResult result;
    const StoreError error = store.registerSubject(subject);
    result.stored = !error.failed();
    result.codeInUse = error.kind == StoreError::Kind::CodeInUse;
    if (result.stored || result.codeInUse)
        return result;
    // What the fault means and what to do; a fault of the program itself (no database code)
    // is named as it is.
    if (error.explained) {
        result.message = error.reason;
        return result;
    }
    result.message = Database::describeFailure(error.code);
    if (error.code == 0 && !error.reason.isEmpty())
        result.message += QLatin1Char('\n') + error.reason;
    return result;
}
