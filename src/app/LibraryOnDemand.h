#pragma once

#include <dlfcn.h>

// A shared library opened on first use (dlopen) instead of at start, and its functions looked
// up by name. Each library has one instance, made by the first call that needs it.
class LibraryOnDemand
{
public:
    explicit LibraryOnDemand(const char* soname) : m_library(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

    // The function of that name, or null when the library or the function is missing.
    template <typename F>
    F get(const char* name) const
    {
        return m_library ? reinterpret_cast<F>(dlsym(m_library, name)) : nullptr;
    }

private:
    void* m_library;
};
