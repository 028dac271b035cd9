// The window class and application name of the main window: the one place that a build
// with another dialog look changes, together with the resource set that it links.
#pragma once

#if defined(BLOKKA_BWCC)
constexpr const char* MAIN_WINDOW_CLASS = "bordlg_MainWinDlg";
#else
constexpr const char* MAIN_WINDOW_CLASS = "Blokka";
#endif
constexpr const char* APPLICATION_NAME = "Blokka";
constexpr const char* MAIN_TEMPLATE = "Blokka";
constexpr const char* PROGRAM_ICON = "Blokka";
