#pragma once
// The boundary of a C format library whose errors end in longjmp (libjpeg's error_exit, libpng's
// error function): the jump lands here, never past a C++ frame that owns anything.
#include <csetjmp>

namespace converters {

// Runs one or more library calls; false when the library gave up and jumped to exit. The calls
// must not create anything with a destructor: a library error leaves them by longjmp.
template <class Call> [[gnu::noinline]] bool LibraryCall(std::jmp_buf &exit, Call &&call) {
    if (setjmp(exit))
        return false;
    call();
    return true;
}

} // namespace converters
