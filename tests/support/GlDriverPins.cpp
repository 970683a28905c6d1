// The system GL driver (Mesa) keeps a few allocations for the life of the process and is unloaded
// when SDL closes video, which leaves LeakSanitizer with nameless frames. Pin the driver libraries
// once a window exists so their names resolve, and tell LeakSanitizer those leaks are not ours.
#include <dlfcn.h>

#include "support/GlDriverPins.h"

namespace tv::test {

void PinGlDriverLibraries() {
    static const char* const kLibraries[] = {
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "libEGL_mesa.so.0",
        "libEGL.so.1",
        "libGL.so.1",
        "libGLX.so.0",
        "libGLX_mesa.so.0",
        "libGLdispatch.so.0",
        "libglapi.so.0",
        "libGLESv2.so.2",
        "libLLVM-15.so.1",
        "libgbm.so.1",
    };
    // RTLD_NOLOAD: only libraries already loaded; RTLD_NODELETE: keep them mapped after dlclose.
    for (const char* lib : kLibraries) dlopen(lib, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace tv::test

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libLLVM-15.so\n"
           "leak:libgbm.so\n";
}
