#pragma once
// Mesa keeps a few allocations for the life of the process; every test that opens a real window pins
// the driver's libraries (after the window exists) so LeakSanitizer can name, and ignore, those leaks.

namespace tv::test {

void PinGlDriverLibraries();

}  // namespace tv::test
