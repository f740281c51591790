// SPDX-License-Identifier: MIT
// A system library opened at run time, when it is first needed, instead of linked into the program.
// Linked, a library and everything it needs are loaded and relocated at every start of the game, before
// main, whether it is ever used or not.
#pragma once

#include <string>

namespace engine {

class SharedLibrary {
public:
    /// Opens the library by the file name the system loader knows it under (e.g. "libcurl.so.4").
    explicit SharedLibrary(const std::string& fileName);
    /// The library stays loaded: what was found in it may still be called.
    ~SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// Whether it opened and every function asked for so far was found.
    bool ok() const { return handle_ != nullptr && error_.empty(); }
    /// Why not, for the log: the first failure.
    const std::string& error() const { return error_; }

    /// Points `function` (declared with decltype(&name) from the library's header) at the library's
    /// function `name`; null when the library did not open or has no such function (then !ok()).
    template <class F>
    void Load(F& function, const char* name) {
        function = reinterpret_cast<F>(Symbol(name));
    }

private:
    void* Symbol(const char* name);

    void* handle_ = nullptr;
    std::string error_;
};

} // namespace engine
