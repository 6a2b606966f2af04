#pragma once

#include <string>

namespace Host {

/// A shared library of this program that is loaded only when first needed, so that what it links stays out of the
/// process until then. Once loaded it stays for the rest of the process: what it made may outlive every holder.
class SharedModule {
public:
    /// Loads `file` from the program's own folder, or else from the loader's search path. Throws with the loader's
    /// reasons when neither has it or it cannot be loaded.
    explicit SharedModule(const std::string& file);

    /// The address of a symbol that the module exports. Throws when it has none of that name.
    void* Symbol(const char* name) const;

    template <typename Function>
    Function* Find(const char* name) const {
        return reinterpret_cast<Function*>(Symbol(name));
    }

private:
    std::string _file;
    void* _handle = nullptr;
};

} // namespace Host
