// The window class and application name of the main window: the one place that a build
// with another dialog look changes, together with the resource set that it links.
#pragma once

#include "blokka_ids.h"

#if defined(BLOKKA_BWCC)
constexpr const char* MAIN_WINDOW_CLASS = BWCC_MAIN_CLASS_NAME;
#else
constexpr const char* MAIN_WINDOW_CLASS = STANDARD_MAIN_CLASS_NAME;
#endif
constexpr const char* APPLICATION_NAME = "Blokka";
constexpr const char* MAIN_TEMPLATE = MAIN_TEMPLATE_NAME;
constexpr const char* PROGRAM_ICON = PROGRAM_ICON_NAME;
