#pragma once

// The calling convention of the simulator's panel table, the card driver and the key-name gauge.
// Only the 32-bit Windows build has a distinct one; elsewhere it is the platform's default.
#if defined(_WIN32) && defined(__i386__)
#define PVEX_STDCALL __attribute__((stdcall))
#else
#define PVEX_STDCALL
#endif
