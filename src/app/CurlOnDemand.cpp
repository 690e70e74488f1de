// libcurl loaded when the program first speaks HTTP (the update check), not when it starts:
// libcurl and the libraries it needs (TLS, LDAP, SSH, ...) are several dozen shared objects
// whose loading and relocation would be paid by every start of the main window. These
// definitions stand in for the libcurl calls the HTTP layer makes; the first one loads
// libcurl and each forwards to libcurl's own function. Linked into the executable itself,
// they take the place of libcurl at link time (which then drops libcurl as not needed).
#include "LibraryOnDemand.h"

#include <curl/curl.h>

#include <cstdarg>

#undef curl_easy_setopt

namespace {

const LibraryOnDemand& curl()
{
    static const LibraryOnDemand loaded("libcurl.so.4"); // thread-safe: a function's static
    return loaded;
}

// The libcurl function of the given name, looked up once.
#define KORV_CURL_FUNCTION(name)                                                                \
    static const auto real = curl().get<decltype(&::name)>(#name)

} // namespace

extern "C" {

CURLcode curl_global_init(long flags)
{
    KORV_CURL_FUNCTION(curl_global_init);
    return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void)
{
    KORV_CURL_FUNCTION(curl_easy_init);
    return real ? real() : nullptr;
}

void curl_easy_cleanup(CURL* handle)
{
    KORV_CURL_FUNCTION(curl_easy_cleanup);
    if (real)
        real(handle);
}

// Every option takes one argument: a long, a pointer or a curl_off_t, all passed as one
// 64-bit word, which is handed on unchanged.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    KORV_CURL_FUNCTION(curl_easy_setopt);
    va_list arguments;
    va_start(arguments, option);
    void* value = va_arg(arguments, void*);
    va_end(arguments);
    return real ? real(handle, option, value) : CURLE_FAILED_INIT;
}

const char* curl_easy_strerror(CURLcode code)
{
    KORV_CURL_FUNCTION(curl_easy_strerror);
    return real ? real(code) : "libcurl (libcurl.so.4) could not be loaded";
}

CURLM* curl_multi_init(void)
{
    KORV_CURL_FUNCTION(curl_multi_init);
    return real ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi)
{
    KORV_CURL_FUNCTION(curl_multi_cleanup);
    return real ? real(multi) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle)
{
    KORV_CURL_FUNCTION(curl_multi_add_handle);
    return real ? real(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle)
{
    KORV_CURL_FUNCTION(curl_multi_remove_handle);
    return real ? real(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
    KORV_CURL_FUNCTION(curl_multi_perform);
    return real ? real(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int count,
                          int timeoutMs, int* ready)
{
    KORV_CURL_FUNCTION(curl_multi_poll);
    return real ? real(multi, extra, count, timeoutMs, ready) : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left)
{
    KORV_CURL_FUNCTION(curl_multi_info_read);
    return real ? real(multi, left) : nullptr;
}

CURLMcode curl_multi_wakeup(CURLM* multi)
{
    KORV_CURL_FUNCTION(curl_multi_wakeup);
    return real ? real(multi) : CURLM_INTERNAL_ERROR;
}

} // extern "C"
