// Leaks that the leak checker finds in system libraries the host layer loads
// (D-Bus, which SDL opens for screen-saver and input-method services, and the
// X and GTK stack under a virtual display) are theirs, made once per process,
// and not ours to fix. Allocations of this project and of SDL itself stay
// checked. The tests' link pulls this symbol in even though nothing calls it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n"
           "leak:libX11.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n";
}
