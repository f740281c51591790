// SPDX-License-Identifier: MIT
// Depends on SDL2's object loading (dlopen on Linux and Android). Cannot: unload a library.
#include "platform/shared_library.h"

#include <SDL.h>

namespace engine {

SharedLibrary::SharedLibrary(const std::string& fileName) : handle_(SDL_LoadObject(fileName.c_str())) {
    if (!handle_)
        error_ = fileName + " cannot be loaded: " + SDL_GetError();
}

void* SharedLibrary::Symbol(const char* name) {
    if (!handle_)
        return nullptr;
    void* found = SDL_LoadFunction(handle_, name);
    if (!found && error_.empty())
        error_ = std::string(name) + " is missing: " + SDL_GetError();
    return found;
}

} // namespace engine
