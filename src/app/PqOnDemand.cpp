// libpq loaded when the program first reaches a shared database, not when it starts: libpq
// brings TLS, Kerberos, LDAP and a score of other shared objects whose loading every start on
// the files would pay. These definitions stand in for the libpq calls the store makes; the
// first one loads libpq and each forwards to libpq's own function. Linked into the executable
// itself, they take the place of libpq at link time (which then drops libpq as not needed).
// A libpq call added to the program needs its line here, or libpq is loaded at start again
// (`readelf -d Korvelind` then lists it as NEEDED).
#include "LibraryOnDemand.h"

#include <libpq-fe.h>

namespace {

const LibraryOnDemand& libpq()
{
    static const LibraryOnDemand loaded("libpq.so.5"); // thread-safe: a function's static
    return loaded;
}

} // namespace

// A libpq function of the given name, looked up once; `otherwise` when libpq is missing.
#define KORV_PQ(type, name, parameters, arguments, otherwise)                                  \
    type name parameters                                                                        \
    {                                                                                           \
        static const auto real = libpq().get<decltype(&::name)>(#name);                         \
        return real ? real arguments : otherwise;                                               \
    }
#define KORV_PQ_VOID(name, parameters, arguments)                                               \
    void name parameters                                                                        \
    {                                                                                           \
        static const auto real = libpq().get<decltype(&::name)>(#name);                         \
        if (real)                                                                               \
            real arguments;                                                                     \
    }

extern "C" {

KORV_PQ(PGconn*, PQconnectdbParams,
        (const char* const* keywords, const char* const* values, int expand),
        (keywords, values, expand), nullptr)
KORV_PQ_VOID(PQfinish, (PGconn * conn), (conn))
KORV_PQ(ConnStatusType, PQstatus, (const PGconn* conn), (conn), CONNECTION_BAD)
KORV_PQ(char*, PQerrorMessage, (const PGconn* conn), (conn),
        const_cast<char*>("libpq.so.5 cannot be loaded"))
KORV_PQ(int, PQconnectionNeedsPassword, (const PGconn* conn), (conn), 0)
KORV_PQ(int, PQconnectionUsedPassword, (const PGconn* conn), (conn), 0)
KORV_PQ(int, PQserverVersion, (const PGconn* conn), (conn), 0)
KORV_PQ(int, PQsetClientEncoding, (PGconn * conn, const char* encoding), (conn, encoding), -1)
KORV_PQ(PQnoticeProcessor, PQsetNoticeProcessor,
        (PGconn * conn, PQnoticeProcessor processor, void* argument),
        (conn, processor, argument), nullptr)
KORV_PQ(PQconninfoOption*, PQconninfoParse, (const char* conninfo, char** errmsg),
        (conninfo, errmsg), nullptr)
KORV_PQ_VOID(PQconninfoFree, (PQconninfoOption * options), (options))
KORV_PQ_VOID(PQfreemem, (void* pointer), (pointer))
KORV_PQ(char*, PQescapeLiteral, (PGconn * conn, const char* text, size_t length),
        (conn, text, length), nullptr)

KORV_PQ(PGresult*, PQexec, (PGconn * conn, const char* query), (conn, query), nullptr)
KORV_PQ(PGresult*, PQexecParams,
        (PGconn * conn, const char* command, int count, const Oid* types,
         const char* const* values, const int* lengths, const int* formats, int resultFormat),
        (conn, command, count, types, values, lengths, formats, resultFormat), nullptr)
KORV_PQ(int, PQconsumeInput, (PGconn * conn), (conn), 0)
KORV_PQ(PGresult*, PQgetResult, (PGconn * conn), (conn), nullptr)
KORV_PQ_VOID(PQclear, (PGresult * result), (result))
KORV_PQ(ExecStatusType, PQresultStatus, (const PGresult* result), (result), PGRES_FATAL_ERROR)
KORV_PQ(char*, PQresultErrorMessage, (const PGresult* result), (result),
        const_cast<char*>(""))
KORV_PQ(char*, PQresultErrorField, (const PGresult* result, int field), (result, field), nullptr)
KORV_PQ(int, PQntuples, (const PGresult* result), (result), 0)
KORV_PQ(char*, PQgetvalue, (const PGresult* result, int row, int field), (result, row, field),
        const_cast<char*>(""))
KORV_PQ(int, PQgetlength, (const PGresult* result, int row, int field), (result, row, field), 0)
KORV_PQ(int, PQgetisnull, (const PGresult* result, int row, int field), (result, row, field), 1)
KORV_PQ(char*, PQcmdTuples, (PGresult * result), (result), const_cast<char*>(""))

KORV_PQ(int, PQputCopyData, (PGconn * conn, const char* buffer, int bytes),
        (conn, buffer, bytes), -1)
KORV_PQ(int, PQputCopyEnd, (PGconn * conn, const char* message), (conn, message), -1)
KORV_PQ(int, PQgetCopyData, (PGconn * conn, char** buffer, int async), (conn, buffer, async), -2)

KORV_PQ(PGcancel*, PQgetCancel, (PGconn * conn), (conn), nullptr)
KORV_PQ_VOID(PQfreeCancel, (PGcancel * cancel), (cancel))
KORV_PQ(int, PQcancel, (PGcancel * cancel, char* buffer, int size), (cancel, buffer, size), 0)

} // extern "C"
