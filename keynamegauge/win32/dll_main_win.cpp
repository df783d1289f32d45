#include <windows.h>

// The library needs no start-up or clean-up work: every notification succeeds.
extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD /*reason*/, LPVOID /*reserved*/) { return TRUE; }
