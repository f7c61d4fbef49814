// Leaks that the leak checker finds in system libraries the host layer loads
// (D-Bus, which SDL opens for screen-saver and input-method services when a
// display is there, and the X and GTK stack) are theirs, made once per
// process, and not ours to fix. Allocations of this project and of SDL itself
// stay checked. Only sanitizer builds have this hook; their link pulls it in by
// name, since nothing calls it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KADMI_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KADMI_LEAK_CHECKED 1
#endif

#ifdef KADMI_LEAK_CHECKED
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
#endif
