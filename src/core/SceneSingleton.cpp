/*
 * Reduces a C++ type to its bare class name, for naming the object SceneSingleton creates.
 */
#include "core/SceneSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tv {

std::string DemangledClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                             std::free);
    std::string full = status == 0 && d ? d.get() : type.name();
    // Keeps what follows the last "::", so "tv::MusicManager" becomes "MusicManager".
    std::size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace tv
