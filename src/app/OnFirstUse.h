#pragma once

#include <functional>

// A part of a window (a panel, a record view) that is built the first time it is used rather
// than while the window starts, so that start-up pays only for what the first frame shows.
// It reads like a plain pointer member; the built object belongs to its Qt parent.
template <typename T>
class OnFirstUse
{
public:
    explicit OnFirstUse(std::function<T*()> build) : m_build(std::move(build)) {}
    OnFirstUse(const OnFirstUse&) = delete;
    OnFirstUse& operator=(const OnFirstUse&) = delete;

    T* get() const
    {
        if (!m_object)
            m_object = m_build();
        return m_object;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    // The object when it has been built, else nullptr (nothing is built).
    T* ifBuilt() const { return m_object; }

private:
    std::function<T*()> m_build;
    mutable T* m_object = nullptr;
};
