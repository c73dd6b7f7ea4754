#pragma once

namespace qtx {

// The application's look for a process: the bundled fonts, the style rules,
// the density class and the default font. The shell installs it at start-up;
// tests of controls install the same look without building the shell.
class ApplicationStyles
{
public:
    ApplicationStyles() = delete;

    // Fonts, styles and the density class; later calls do nothing.
    static void install(int densityClass);
};

} // namespace qtx
