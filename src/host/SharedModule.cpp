/*
 * The constructor opens a library by its path in the program's folder, then by its bare name, and
 * symbols are looked up in the handle that worked.
 */
#include "host/SharedModule.h"

#include "host/Folders.h"

#include <dlfcn.h>

#include <stdexcept>

namespace Host {
namespace {

void* Load(const std::string& path) {
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

std::string LoaderError() {
    const char* error = dlerror();
    return error ? error : "unknown reason";
}

} // namespace

SharedModule::SharedModule(const std::string& file) : _file(file) {
    const std::string beside = (ProgramFolder() / file).string();
    _handle = Load(beside);
    if (_handle) {
        return;
    }
    // Read before the second attempt, since `dlerror` tells only of the latest failure.
    const std::string besideError = LoaderError();
    _handle = Load(file);
    if (!_handle) {
        throw std::runtime_error("Cannot load " + file + ": " + besideError + "; " + LoaderError());
    }
}

void* SharedModule::Symbol(const char* name) const {
    // Clears an older error, so that a reason reported below belongs to this lookup.
    dlerror();
    void* address = dlsym(_handle, name);
    if (!address) {
        throw std::runtime_error("No " + std::string(name) + " in " + _file + ": " + LoaderError());
    }
    return address;
}

} // namespace Host
