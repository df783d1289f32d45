// One of the simulator's own libraries (GLOBAL.DLL, PANELS.DLL, FLIGHT.DLL), reduced to the memory
// that the module reads and writes at fixed distances from the library's base.
//
// Windows: a real DLL whose image holds a zeroed writable block right after its few bytes of
// code, so that base + distance lands in it; GLOBAL.DLL is linked at its usual base. The build
// uses no C runtime: the entry point below is the whole program.
// POSIX: a shared object whose SONAME is the library's name; the module takes its exported
// datum module_image as the base.
//
// SIM_IMAGE_SIZE (bytes) is set by the build per library.

#ifndef SIM_IMAGE_SIZE
#error "SIM_IMAGE_SIZE must be defined by the build"
#endif

#ifdef _WIN32

extern "C" {

// Initialised data keeps the block in .data, which the linker places right after .text.
__attribute__((used, section(".data"))) unsigned char module_image[SIM_IMAGE_SIZE] = {0};

int __attribute__((stdcall)) SimLibraryEntry(void* /*instance*/, unsigned long /*reason*/, void* /*reserved*/) {
  return 1;
}

}  // extern "C"

#else

extern "C" {
__attribute__((visibility("default"))) unsigned char module_image[SIM_IMAGE_SIZE] = {0};
}

#endif
