#pragma once

// <windows.h> defines ERROR (in wingdi.h) as 0, which turns an event's ERROR
// constant into a syntax error in every file that sees both. The events keep
// the design's constant name, so the macro goes wherever one of them is
// declared; Windows code that needs the GDI value writes 0.
#if defined(_WIN32) && defined(ERROR)
#undef ERROR
#endif
